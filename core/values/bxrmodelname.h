// The model name of the chosen part: the family's model-name template ("I=")
// with its "?name" tokens replaced by the current values of the context's
// current draw data, or, without a template, the parts name of the current
// row with the variables named "?..." replaced.
#pragma once

#include "bxrdata.h"
#include "bxrbase/modelname.h"

// Expands a template (exclude: "name," list of tokens kept as written; may be
// null). Copies at most size - 1 bytes into the buffer and returns the
// length; 0 with the buffer untouched when the template or buffer is
// missing, size <= 0, or the context has no current draw data, no variables
// or no value cells.
int bxrModelNameExpand(bxrcurrentdb* db, const char* templ, const char* exclude, char* buffer,
                       int size);
// The model name: the template of the parts data expanded, else the row-name
// form. Clears the buffer first; returns the length, 0 without context or
// row name.
int bxrModelNameGet(bxrcurrentdb* db, char* buffer, int size);
