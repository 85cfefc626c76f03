#!/usr/bin/env bash
# Runs an editor in batch mode on zelkocheck's report of a dictionary with
# slips, through the project's editor file, and checks that each jump lands
# on the line and the character that each error names.
#
# Usage: editor_jump_test.sh vim|emacs ZELKOCHECK EDITORS_DIR [LOCALE]
# With LOCALE, zelkocheck reports in its language (LANG=LOCALE), and the
# report must hold translated texts. Exit status 77 (skipped) when the
# editor or the locale is not installed.
set -euo pipefail
editor=$1
zelkocheck=$2
editors=$3
case $editor in
  vim) command -v vim > /dev/null || { echo "vim is not installed"; exit 77; } ;;
  emacs) command -v emacs > /dev/null || { echo "emacs is not installed"; exit 77; } ;;
esac
if [ $# -ge 4 ] && ! locale -a | grep -qix "$(sed 's/UTF-8/utf-\\?8/I' <<<"$4")"; then
  echo "the locale $4 is not installed"; exit 77
fi
# zelkocheck and the editors that run it speak the language asked for.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=${4:-C.UTF-8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Each slip stands after a ○ (two columns, as in Shift-JIS) and a kanji.
slips() {
  printf '%s\r\n' ':わ;/○卵/' ':わに;/○鰐//' ':ろ;/○録' ':ア○;/字/' ':れ;/○列/' ':わ;/○話/' | iconv -f UTF-8 -t CP932
}
if [ "$editor" = emacs ]; then
  printf ':\x82\xf1;/\x8e\x9a/\r\n' > zelko.dic  # :ん;/字/
  slips >> zelko.dic
  "$zelkocheck" zelko.dic > report.txt || true
  # The line and the character where each error is.
  expected=$'3 /\n4 録\n5 ア\n7 わ\n'
else
  # Row ん within 5 % of its limit, whose note (one for the whole file,
  # left out of the list; at the row's line with --room) comes before
  # every error, and a line of UTF-8, whose bytes are kept as they are.
  for i in $(seq 1000 2229); do printf ':\x82\xf1;/w%s/\r\n' "$i"; done > zelko.dic
  printf ':か;/蚊/\r\n' >> zelko.dic
  slips >> zelko.dic
  cp zelko.dic original.dic
  # The line and the character of each error, then with --room of the
  # note: the first is the first error, where :make lands. The UTF-8 line
  # reads as the CP932 character of its first two bytes.
  expected=$'1231 縺\n1233 /\n1234 録\n1235 ア\n1237 わ\n'
  expected_room=$expected$'1 ん\n'
fi
if [ $# -ge 4 ] && ! { "$zelkocheck" zelko.dic || true; } | grep -q ': error: [^ -~]'; then
  echo "the report is not in the language of $LANG:"; "$zelkocheck" zelko.dic; exit 1
fi

# Vim: :make where the file was opened before the compiler was loaded (as
# zelkocheck(1) has it), with and without filetype detection, and where the
# compiler was loaded first; then :w, which must write the file as it was.
vim_jumps() {
  local before=$1 after=$2 make=${3:-make}
  PATH="$(dirname "$zelkocheck"):$PATH" timeout 60 vim -N -u NONE -i NONE -n -es --cmd "set rtp^=$editors/vim" \
    --cmd 'set encoding=utf-8' --cmd "$before" zelko.dic -c "$after" -c "silent $make" \
    -c 'let out = [line(".") . " " . matchstr(getline("."), "\\%" . col(".") . "c.")]' \
    -c 'for n in range(2, len(getqflist())) | if getqflist()[n - 1].valid && getqflist()[n - 1].lnum > 0 | execute "cc" n | call add(out, line(".") . " " . matchstr(getline("."), "\\%" . col(".") . "c.")) | endif | endfor' \
    -c 'call writefile(out, "jumps.txt")' -c 'w' -c 'qa!' < /dev/null > vim.log 2>&1 || { cat vim.log; echo "vim failed"; exit 1; }
  cmp zelko.dic original.dic || { echo "vim did not write the file back as it was ($before / $after)"; exit 1; }
}

check_jumps() {
  local got
  got=$(cat jumps.txt)$'\n'
  if [ "$got" != "$expected" ]; then
    echo "$1"; echo "report:"; "$zelkocheck" zelko.dic | grep -a '^zelko' || true
    echo "expected jumps:"; printf '%s' "$expected"
    echo "got:"; printf '%s' "$got"
    exit 1
  fi
}

case $editor in
  vim)
    for order in 'set nocp|compiler zelkocheck' 'filetype on|compiler zelkocheck' 'compiler zelkocheck|echo'; do
      vim_jumps "${order%%|*}" "${order#*|}"
      check_jumps "vim with $order"
      rm jumps.txt
    done
    expected=$expected_room
    vim_jumps 'set nocp' 'compiler zelkocheck' 'make --room'
    check_jumps "vim with :make --room"
    echo "every jump of vim lands on its character, the first on the first error"
    exit 0
    ;;
  emacs)
    # Each error line of the report, visited as RET in the compilation
    # buffer visits it.
    timeout 20 emacs -Q --batch -L "$editors/emacs" --eval '
(progn
  (require (quote zelkocheck))
  (let ((out nil) (report (find-file-noselect "report.txt")))
    (with-current-buffer report
      (compilation-mode)
      (goto-char (point-min))
      (while (re-search-forward ": error: " nil t)
        (beginning-of-line)
        (save-excursion
          (save-window-excursion
            (compile-goto-error)
            (push (format "%d %c" (line-number-at-pos) (char-after)) out)))
        (forward-line 1)))
    (with-temp-file "jumps.txt"
      (insert (mapconcat (function identity) (nreverse out) "\n") "\n"))))' < /dev/null > emacs.log 2>&1 || { cat emacs.log; echo "emacs failed"; exit 1; }
    ;;
esac
check_jumps emacs
echo "every jump of emacs lands on its character"
