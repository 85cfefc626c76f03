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
" they do in Shift-JIS. Both are set here (the reading by ftdetect/zelko.vim,
" which is to be installed beside this file).
if exists("current_compiler")
  finish
endif
let current_compiler = "zelkocheck"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

CompilerSet makeprg=zelkocheck
CompilerSet errorformat=%f:%l:%v:\ %trror:\ %m,%f:%l:%v:\ %tarning:\ %m,%f:%l:%v:\ %tote:\ %m,%f:\ %trror:\ %m,%f:\ %tarning:\ %m,%-G%.%#

" The entry files read as CP932 with CR LF from now on, and the current
" one read again so if it was opened before the compiler was loaded.
runtime! ftdetect/zelko.vim
call zelko#mend_current()
set ambiwidth=double

" The errors first, then the warnings, then the notes, each in the
" report's order, so that :make lands on the first error.
function! s:errors_first() abort
  if get(b:, "current_compiler", get(g:, "current_compiler", "")) !=# "zelkocheck"
    return
  endif
  let rank = {"e": 0, "E": 0, "w": 1, "W": 1}
  let items = getqflist()
  call map(items, {i, item -> [get(rank, item.type, 2), i, item]})
  call sort(items, {a, b -> a[0] != b[0] ? a[0] - b[0] : a[1] - b[1]})
  call setqflist(map(items, {_, pair -> pair[2]}), "r")
endfunction

augroup zelkocheck_order
  autocmd!
  autocmd QuickFixCmdPost make,cfile,cgetfile,cbuffer,cgetbuffer call s:errors_first()
augroup END
