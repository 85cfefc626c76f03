" The entry files (zelko.dic, and a .dic or .def whose first line is an
" entry line) are Shift-JIS with CR LF line ends: read them so from the
" start, whatever Vim reads other files as, and keep the bytes of a line
" that is no Shift-JIS, so that :w writes the file back as it was. Other
" programs' .dic and .def files are left alone.
augroup zelko_files
  autocmd!
  autocmd BufReadPre *.dic,*.def call zelko#before_read(expand("<afile>:p"))
  autocmd BufReadPost *.dic,*.def call zelko#after_read()
  autocmd BufNewFile zelko.dic setlocal fileencoding=cp932 fileformat=dos
augroup END
