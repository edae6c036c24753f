// The dialog templates and control ids of the record pages.
#pragma once

#include "platform/base/Types.h"

// The tab caption of every record page: "General".
constexpr UINT IDS_PAGE_GENERAL = 109;

constexpr UINT IDD_TAV_PAGE = 133;
constexpr UINT IDD_DID_PAGE = 151;
constexpr UINT IDD_EXT_LENGTH_PAGE = 153;
constexpr UINT IDD_INT_NR_PAGE = 160;
constexpr UINT IDD_MAILBOX_PAGE = 170;
constexpr UINT IDD_EXTERNAL_DIALLER_PAGE = 334;
constexpr UINT IDD_WEB_BOX_PAGE = 337;
constexpr UINT IDD_WEB_BOX_VAR_DID_PAGE = 339;

// The Tav page.
constexpr int IDC_TAV_NAME = 1000;
constexpr int IDC_TAV_DESCRIPTION = 1001;
constexpr int IDC_TAV_APPLICATION_ID = 1002;
constexpr int IDC_TAV_LCR_TABLE = 1003;
constexpr int IDC_TAV_MAX_LOGGED_IN = 1004;
constexpr int IDC_TAV_DSN = 1005;
constexpr int IDC_TAV_CHOOSE_DSN = 1006;
constexpr int IDC_TAV_IP_ADDRESS = 1038;

// The Tav of the DID, internal number, mailbox and web contact pages: its name and "...".
constexpr int IDC_TAV_SHOWN = 1030;
constexpr int IDC_SELECT_TAV = 1031;

constexpr int IDC_DID_NUMBER = 1007;
constexpr int IDC_DID_LIMIT_CALLS = 1049;
constexpr int IDC_DID_MAX_CALLS = 1050;

constexpr int IDC_EXT_LENGTH_PREFIX = 1009;
constexpr int IDC_EXT_LENGTH_MIN = 1010;
constexpr int IDC_EXT_LENGTH_MAX = 1011;

constexpr int IDC_INT_NR_NUMBER = 1012;

// The name and password of the mailbox and external dialler pages.
constexpr int IDC_RECORD_NAME = 1019;
constexpr int IDC_RECORD_PASSWORD = 1027;

constexpr int IDC_DIALLER_SERVER = 1059;
constexpr int IDC_DIALLER_PORT = 1060;
constexpr int IDC_DIALLER_TENANT = 1061;
constexpr int IDC_DIALLER_USER = 1062;

constexpr int IDC_WEB_BOX_SUBJECT = 1066;

constexpr int IDC_WEB_BOX_EXTERNAL_DID = 1067;
constexpr int IDC_WEB_BOX_INTERNAL_DID = 1068;
