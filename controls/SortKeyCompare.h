// The typed sort keys of the list sorts: two cells compared by the keys their overview handed
// back, or by natural order of their texts when the keys do not share a type. Needs no window.
#pragma once

#include "platform/base/String.h"
#include "platform/base/Variant.h"

// -1, 0 or 1. Keys of different types, or a first key that is empty or null: NaturalCompare of
// the texts, case ignored (its sign). Keys of one type compare by value: integers without
// wrapping, unsigned types as unsigned, floating values and dates (by their whole seconds: equal
// within the same second) with NaN after every number (two NaNs equal), texts in natural order;
// types that carry no orderable value give 0.
int CompareSortKeys(const CString& text1, const VARIANT& key1, const CString& text2, const VARIANT& key2);
