;;; zelkocheck.el --- jump to what zelkocheck reports  -*- lexical-binding: t -*-

;; zelkocheck reports the problems of the Shift-JIS entry files (a
;; dictionary or a keymap definition) as FILE:LINE:COLUMN: error: TEXT,
;; the line and a caret below it.
;;
;;   (require 'zelkocheck)     then M-x compile RET zelkocheck zelko.dic RET
;;
;; The column counts one per Shift-JIS byte, which is the character's
;; display column: a screen column for compilation mode (as
;; `compilation-error-screen-columns' has it by default), once the file is
;; read as CP932 and the characters of ambiguous width (○, ※, ...) take two
;; columns, as they do in Shift-JIS. Both are set here.

;;; Code:

(require 'compile)

(add-to-list 'compilation-error-regexp-alist-alist
             '(zelkocheck
               "^\\([^:\n]+\\):\\([0-9]+\\):\\([0-9]+\\): \\(?:error\\|\\(warning\\)\\|\\(note\\)\\): "
               1 2 3 (4 . 5)))
(add-to-list 'compilation-error-regexp-alist 'zelkocheck)

;; The entry files are Shift-JIS with CR LF line ends.
(add-to-list 'auto-coding-alist '("\\.d\\(?:ic\\|ef\\)\\'" . japanese-cp932-dos))

;; Ambiguous characters as wide as in Shift-JIS: the widths of the
;; Japanese language environment, without its coding systems.
(when (fboundp 'use-cjk-char-width-table)
  (setq cjk-ambiguous-chars-are-wide t)
  (use-cjk-char-width-table 'ja_JP))

(provide 'zelkocheck)
;;; zelkocheck.el ends here
