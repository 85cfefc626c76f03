" What the entry files need of Vim: see ftdetect/zelko.vim.

" True for zelko.dic, and for a file whose first line starts with ":" and
" holds ";/", looked at before the buffer is read.
function! zelko#is_entry_file(file) abort
  if fnamemodify(a:file, ":t") ==# "zelko.dic"
    return 1
  endif
  if !filereadable(a:file)
    return 0
  endif
  let first = readfile(a:file, "b", 1)
  return !empty(first) && first[0][0] ==# ":" && stridx(first[0], ";/") >= 0
endfunction

" The first read as CP932 with CR LF, where the user gave no encoding
" of his own; after it, the file is read again with the bytes of a line
" that is no Shift-JIS kept (++bad is an argument of :edit and :read only).
function! zelko#before_read(file) abort
  if v:cmdarg =~# '++enc' || !zelko#is_entry_file(a:file)
    return
  endif
  let b:zelko_options = [&fileencodings, &fileformats]
  set fileencodings=cp932 fileformats=dos
endfunction

function! zelko#after_read() abort
  if !exists("b:zelko_options")
    return
  endif
  let [&fileencodings, &fileformats] = b:zelko_options
  unlet b:zelko_options
  call zelko#read_again()
endfunction

" Reads the current buffer again as an entry file, to be written back by
" zelko#write.
function! zelko#read_again() abort
  silent edit ++enc=cp932 ++ff=dos ++bad=keep
  " Vim sets 'readonly' over bytes kept so, and cannot convert them back:
  " the buffer is written by zelko#write, which can.
  if filewritable(expand("%:p"))
    setlocal noreadonly
  endif
  let b:zelko_entry_file = 1
  set ambiwidth=double
  augroup zelko_write
    autocmd! BufWriteCmd <buffer>
    autocmd BufWriteCmd <buffer> call zelko#write(expand("<afile>:p"))
  augroup END
endfunction

" Text as CP932, if it converts there and back (iconv() writes "?" for
" what does not); else "".
function! s:converted(text) abort
  let code = iconv(a:text, "utf-8", "cp932")
  return iconv(code, "cp932", "utf-8") ==# a:text ? code : ""
endfunction

" A line as CP932, the bytes of a character that has no code written as
" they stand: the bytes kept from the read are given back as they were.
function! s:cp932_of(line) abort
  let whole = s:converted(a:line)
  if whole !=# "" || a:line ==# ""
    return whole
  endif
  let bytes = ""
  for character in split(a:line, '\zs')
    let code = s:converted(character)
    let bytes .= code ==# "" ? character : code
  endfor
  return bytes
endfunction

" Writes the buffer to file as CP932 with CR LF line ends.
function! zelko#write(file) abort
  let lines = map(getline(1, "$"), {_, line -> s:cp932_of(line) . "\r"})
  if &endofline || &fixendofline
    call add(lines, "")
  else
    let lines[-1] = lines[-1][:-2]
  endif
  if writefile(lines, a:file, "b") != 0
    echoerr "cannot write " . a:file
    return
  endif
  if a:file ==# expand("%:p")
    setlocal nomodified
  endif
endfunction

" The current buffer read again as an entry file if it was read otherwise
" (the compiler loaded after the file was opened), unless it has changes.
function! zelko#mend_current() abort
  let file = expand("%:p")
  if file ==# "" || &modified || !zelko#is_entry_file(file)
    return
  endif
  if &fileencoding !=# "cp932" || &fileformat !=# "dos"
    call zelko#read_again()
  endif
  set ambiwidth=double
endfunction
