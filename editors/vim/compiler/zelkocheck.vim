" Vim compiler file for zelkocheck, which reports the problems of the
" Shift-JIS entry files (a dictionary or a keymap definition) as
" FILE:LINE:COLUMN: error: TEXT, the line and a caret below it.
"
"   :compiler zelkocheck
"   :make %          (or :make, for zelko.dic)
"
" The column counts one per Shift-JIS byte, which is the character's
" display column: Vim's virtual column (%v) once the file is read as CP932
" and the characters of ambiguous width (○, ※, ...) take two columns, as
" they do in Shift-JIS. Both are set here.
if exists("current_compiler")
  finish
endif
let current_compiler = "zelkocheck"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

CompilerSet makeprg=zelkocheck
CompilerSet errorformat=%f:%l:%v:\ %trror:\ %m,%f:%l:%v:\ %tarning:\ %m,%f:%l:%v:\ %tote:\ %m,%f:\ %trror:\ %m,%f:\ %tarning:\ %m,%-G%.%#

" The files are read as CP932 (with CR LF line ends), whatever the other
" files are read as.
augroup zelkocheck_files
  autocmd!
  autocmd BufReadPre *.dic,*.def let b:zelkocheck_fencs = &fileencodings | set fileencodings=cp932
  autocmd BufReadPost *.dic,*.def if exists("b:zelkocheck_fencs") | let &fileencodings = b:zelkocheck_fencs | unlet b:zelkocheck_fencs | endif
augroup END
set ambiwidth=double
