/*
 * Turns the three kinds of text-table entries into definitions of empty QString variables.
 */
#include "texts/InterfaceTexts.h"

#define QB_TEXT(name, english) QString name;
#define QB_ENGLISH_ONLY_TEXT(name, english) QString name;
#define QB_LATER_TEXT(name, itemId, amount, unit) QString name;
#include "texts/InterfaceTextTable.inc"
#undef QB_TEXT
#undef QB_ENGLISH_ONLY_TEXT
#undef QB_LATER_TEXT
