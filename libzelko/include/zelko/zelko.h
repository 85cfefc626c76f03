// The library that reads the files the zelko tools make: the row index and
// its dictionary, with the lookup of a reading, and the keymap. See zelko(3).
#pragma once

#include "zelko/common.h"
#include "zelko/dictionary.h"
#include "zelko/index.h"
#include "zelko/keymap.h"
#include "zelko/sjis.h"
