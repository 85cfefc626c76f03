-- Run by lsp_neovim_test.cpp in a headless Neovim: opens the Shift-JIS
-- dictionary ZELKO_FILE as CP932 with ZELKO_SERVER attached, writes each
-- diagnostic it holds ("A", line, byte column, the character there, the
-- message) to ZELKO_OUT, mends line ZELKO_MEND_LINE to ZELKO_MEND_TEXT,
-- and writes the diagnostics again ("B"). Every wait is bounded.
local file = os.getenv('ZELKO_FILE')
local out = io.open(os.getenv('ZELKO_OUT'), 'w')
vim.cmd('edit ++enc=cp932 ' .. vim.fn.fnameescape(file))
local client = vim.lsp.start_client({
  name = 'zelko',
  cmd = { os.getenv('ZELKO_SERVER') },
  root_dir = vim.fn.fnamemodify(file, ':h'),
})
vim.lsp.buf_attach_client(0, client)

local function dump(tag)
  for _, d in ipairs(vim.diagnostic.get(0)) do
    local line = vim.api.nvim_buf_get_lines(0, d.lnum, d.lnum + 1, false)[1] or ''
    local char = vim.fn.matchstr(line, '.', d.col)
    out:write(table.concat({ tag, d.lnum, d.col, char, (d.message:gsub('\n', ' ')) }, '\t'), '\n')
  end
end

local function joined()
  local all = {}
  for _, d in ipairs(vim.diagnostic.get(0)) do
    all[#all + 1] = d.lnum .. ':' .. d.col .. ':' .. d.message
  end
  return table.concat(all, '\n')
end

if not vim.wait(20000, function() return #vim.diagnostic.get(0) > 0 end, 20) then
  out:write('TIMEOUT\tno diagnostics\n')
else
  dump('A')
  local before = joined()
  local mend = tonumber(os.getenv('ZELKO_MEND_LINE'))
  vim.api.nvim_buf_set_lines(0, mend, mend + 1, false, { os.getenv('ZELKO_MEND_TEXT') })
  if not vim.wait(20000, function() return joined() ~= before end, 20) then
    out:write('TIMEOUT\tno new diagnostics\n')
  else
    dump('B')
  end
end
out:close()
vim.lsp.stop_client(client, true)
vim.cmd('qall!')
