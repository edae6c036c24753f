// The data sources the driver manager knows (SQLDataSources): the user's, then the system's, each
// with its name and the description of its driver; and the prompt through which the user interface
// lets the user choose one when a connection is opened without a connect string.
#pragma once

#include "platform/base/String.h"

#include <functional>
#include <vector>

struct CDataSourceInfo {
    CString strName;
    CString strDriver;
    bool bSystem = false;
};

// Every user data source, then every system data source, in the driver manager's order. Empty
// when the driver manager cannot be asked.
std::vector<CDataSourceInfo> GetDataSources();

// What a data-source prompt answers.
enum class DataSourcePromptResult {
    Chosen, // strName holds the chosen data source's name
    Cancelled, // the user chose none: nothing is opened
    NoWindow, // there is no window to prompt from: the open goes on without a prompt
};

using DataSourcePrompt = std::function<DataSourcePromptResult(const std::vector<CDataSourceInfo>&, CString& strName)>;

// Installs the prompt (null: none) and returns the previous one. The user interface installs
// its dialog; without a prompt no open ever asks.
DataSourcePrompt SetDataSourcePrompt(DataSourcePrompt prompt);
const DataSourcePrompt& GetDataSourcePrompt();
