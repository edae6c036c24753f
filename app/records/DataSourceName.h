// The data source name inside a Tav's connect text, as the Tav overview's DSN column and the Tav
// page's data-source chooser show it.
#pragma once

#include "platform/base/String.h"

// The text after the first "DSN=" (when there is one), then cut before the first ";" (when there
// is one): "DSN=Sales;UID=x" gives "Sales", "Sales" stays "Sales", "DRIVER=x;DATABASE=y" gives
// "DRIVER=x".
CString DataSourceNameOf(const CString& strConnect);
