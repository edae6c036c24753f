// CDataExchangeFailure: thrown by CDataExchange::Fail, caught by UpdateData.
#pragma once

class CDataExchangeFailure { };
