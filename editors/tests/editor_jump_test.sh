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
language=${4:-C.UTF-8}
case $editor in
  vim) command -v vim > /dev/null || { echo "vim is not installed"; exit 77; } ;;
  emacs) command -v emacs > /dev/null || { echo "emacs is not installed"; exit 77; } ;;
esac
if [ $# -ge 4 ] && ! locale -a | grep -qix "$(sed 's/UTF-8/utf-\\?8/I' <<<"$language")"; then
  echo "the locale $language is not installed"; exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Each slip stands after a ○ (two columns, as in Shift-JIS) and a kanji.
printf '%s\r\n' ':ん;/字/' ':わ;/○卵/' ':わに;/○鰐//' ':ろ;/○録' ':ア○;/字/' ':れ;/○列/' ':わ;/○話/' \
  | iconv -f UTF-8 -t CP932 > zelko.dic
LC_ALL= LC_MESSAGES= LANGUAGE= LANG=$language "$zelkocheck" zelko.dic > report.txt || true
if [ $# -ge 4 ] && ! grep -q ': error: [^ -~]' report.txt; then
  echo "the report is not in the language of $language:"; cat report.txt; exit 1
fi
# The line and the character where each error is.
expected=$'3 /\n4 録\n5 ア\n7 わ\n'

case $editor in
  vim)
    timeout 20 vim -N -u NONE -i NONE -n -es --cmd "set rtp^=$editors/vim" --cmd 'set encoding=utf-8' \
      -c 'compiler zelkocheck' -c 'cgetfile report.txt' -c 'let out = []' \
      -c 'for n in range(1, len(getqflist())) | if getqflist()[n - 1].valid && getqflist()[n - 1].type ==# "e" | execute "cc" n | call add(out, line(".") . " " . matchstr(getline("."), "\\%" . col(".") . "c.")) | endif | endfor' \
      -c 'call writefile(out, "jumps.txt")' -c 'qa!' < /dev/null || { echo "vim failed"; exit 1; }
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
got=$(cat jumps.txt)$'\n'
if [ "$got" != "$expected" ]; then
  echo "report:"; cat report.txt
  echo "expected jumps:"; printf '%s' "$expected"
  echo "got:"; printf '%s' "$got"
  exit 1
fi
echo "every jump of $editor lands on its character"
