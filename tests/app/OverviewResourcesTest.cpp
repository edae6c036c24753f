// The overviews' texts, context menus and accelerator tables, as the program's resources hold them
// and as the overview tables name them.
#include "app/records/OverviewType.h"
#include "app/Resource.h"
#include "platform/ui/AccelTable.h"
#include "platform/ui/MenuTemplate.h"
#include "res/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ExpectedColumn {
    const char* title;
    int nWidth;
};

struct ExpectedOverview {
    OverviewKind kind;
    const char* title;
    const char* sheetTitle;
    const char* question;
    std::vector<ExpectedColumn> columns;
};

const ExpectedOverview kExpected[] = {
    { OVERVIEW_TAV, "Overview TAV", "TAV properties", "Are you sure you want to delete this TAV record?",
        { { "TAV Name", 112 }, { "DSN", 112 }, { "Max Logged In", 100 }, { "TAV ID", 80 } } },
    { OVERVIEW_DID, "Overview DID", "DID Properties", "Are you sure you want to delete this DID record?",
        { { "DID Number", 112 }, { "TAV Name", 112 } } },
    { OVERVIEW_EXT_LENGTH, "Overview External Number Length", "External Number Length properties",
        "Are you sure you want to delete this External Number Length record?",
        { { "Prefix", 112 }, { "Minimum Length", 112 }, { "Maximum Length", 112 } } },
    { OVERVIEW_INT_NR, "Overview Internal Numbers", "Internal Number Properties",
        "Are you sure you want to delete this Internal Number record?",
        { { "Internal Number", 112 }, { "TAV Name", 112 } } },
    { OVERVIEW_LOC_RES, "Overview Location Restrictions", "Location Restriction Properties",
        "Are you sure you want to delete this Location Restriction record?",
        { { "Restriction Name", 112 }, { "Internal calls allowed", 112 }, { "External Calls Allowed", 112 } } },
    { OVERVIEW_LOC, "Overview Locations", "Location Properties",
        "Are you sure you want to delete this Location record?",
        { { "Id", 56 }, { "Location Name", 112 }, { "Computer Name", 112 }, { "Number", 112 },
            { "Restriction Name", 112 }, { "TAV Name", 112 }, { "Record", 112 } } },
    { OVERVIEW_MAILBOX, "Overview Mailboxes", "Mailbox Properties",
        "Are you sure you want to delete this Mailbox record?", { { "Mailbox Name", 112 }, { "TAV Name", 112 } } },
    { OVERVIEW_EXTERNAL_DIALLER, "Overview External Diallers", "External Dialler Properties",
        "Are you sure you want to delete this External Dialler?", { { "Name", 112 }, { "Server", 112 } } },
    { OVERVIEW_WEB_BOX, "Overview Web Contacts", "Web Contact Properties",
        "Are you sure you want to delete this Web Contact record?", { { "Web Contact", 112 }, { "TAV Name", 112 } } },
    { OVERVIEW_WEB_BOX_VAR_DID, "Overview Web Contacts Variable DID", "Web Contact Variable DID Properties",
        "Are you sure you want to delete this Web Contact Variable DID record?",
        { { "External Number", 112 }, { "Internal Number", 112 } } },
};

std::string Text(UINT nID)
{
    EXPECT_TRUE(HasResString(nID)) << nID;
    return LoadResString(nID).ToUtf8();
}

TEST(OverviewResourcesTest, TitlesColumnsQuestionsAndSheetTitles)
{
    ASSERT_EQ(std::size(kExpected), static_cast<size_t>(OVERVIEW_COUNT));
    for (const ExpectedOverview& e : kExpected) {
        const COverviewType& type = GetOverviewType(e.kind);
        SCOPED_TRACE(e.title);
        EXPECT_EQ(type.m_nKind, e.kind);
        EXPECT_EQ(Text(type.m_nTitleID), e.title);
        EXPECT_EQ(Text(type.m_nSheetTitleID), e.sheetTitle);
        EXPECT_EQ(Text(type.m_nQuestionID), e.question);
        EXPECT_EQ(type.m_nContextMenu, static_cast<int>(e.kind));
        ASSERT_EQ(type.m_columns.size(), e.columns.size());
        for (size_t i = 0; i < e.columns.size(); ++i) {
            EXPECT_EQ(type.m_columns[i].nColumnID, static_cast<int>(i + 1));
            EXPECT_EQ(Text(type.m_columns[i].nTitleID), e.columns[i].title);
            EXPECT_EQ(type.m_columns[i].nWidth, e.columns[i].nWidth) << e.columns[i].title;
        }
    }
}

TEST(OverviewResourcesTest, RefusalMessages)
{
    const struct {
        OverviewKind kind;
        std::vector<std::string> messages;
    } cases[] = {
        { OVERVIEW_TAV,
            { "Cannot delete this TAV record because it is still used by a DID record",
                "Cannot delete this TAV record because it is still used by an Internal Number record",
                "Cannot delete this TAV record because it is still used by a Mailbox record",
                "Cannot delete this TAV record because it is still used by a Location record" } },
        { OVERVIEW_LOC_RES,
            { "Cannot delete this Location Restriction record because it is still used by a Location record" } },
    };
    for (const auto& c : cases) {
        std::vector<std::string> texts;
        for (const CDeleteRefusal& refusal : GetOverviewType(c.kind).m_refusals)
            texts.push_back(Text(refusal.nMessageID));
        EXPECT_EQ(texts, c.messages);
    }
}

// Each overview's popup of menu 185, and the type's commands in it.
TEST(OverviewResourcesTest, ContextMenus)
{
    using Kind = CMenuTemplate::Item::Kind;
    const struct {
        const char* title;
        const char* items; // "id:text" separated by "|", "-" a separator
    } popups[] = {
        { "TAV", "32803:&New|32778:&Delete\tDel|-|32820:Set As Default|-|32771:Properties\tAlt+Enter" },
        { "DID", "32779:&New|32780:&Delete\tDel|-|32790:Properties\tAlt+Enter" },
        { "External Number Length", "32794:&New|32795:&Delete\tDel|-|32796:Properties\tAlt+Enter" },
        { "Internal Number", "32798:&New|32800:&Delete\tDel|-|32801:Properties\tAlt+Enter" },
        { "Location Restriction",
            "32804:&New|32805:&Delete\tDel|-|32819:Set As Default|-|32806:Properties\tAlt+Enter" },
        { "Location",
            "32809:&New|32821:Copy\tCtrl+C|32822:Paste\tCtrl+V|32810:&Delete\tDel|-|32811:Properties\tAlt+Enter" },
        { "Mailbox", "32813:&New|32814:&Delete\tDel|-|32815:Properties\tAlt+Enter" },
        { "ExternalDialler", "32826:&New|32827:&Delete\tDel|-|32828:Properties\tAlt+Enter" },
        { "WebBox", "32833:&New|32834:&Delete\tDel|-|32835:Properties\tAlt+Enter" },
        { "WebBoxVarDid", "32837:&New|32838:&Delete\tDel|-|32839:Properties\tAlt+Enter" },
    };
    CMenuTemplate menu;
    ASSERT_TRUE(menu.Load(IDR_OVERVIEW_CONTEXT));
    ASSERT_EQ(menu.m_items.size(), std::size(popups));
    for (int kind = 0; kind < OVERVIEW_COUNT; ++kind) {
        const COverviewType& type = GetOverviewType(static_cast<OverviewKind>(kind));
        const CMenuTemplate::Item& popup = menu.m_items[static_cast<size_t>(type.m_nContextMenu)];
        SCOPED_TRACE(popups[type.m_nContextMenu].title);
        ASSERT_EQ(popup.kind, Kind::Popup);
        EXPECT_EQ(popup.strText.ToUtf8(), popups[type.m_nContextMenu].title);
        std::string items;
        std::vector<UINT> ids;
        for (const CMenuTemplate::Item& item : popup.children) {
            if (!items.empty())
                items += "|";
            if (item.kind == Kind::Separator) {
                items += "-";
                continue;
            }
            items += std::to_string(item.nID) + ":" + item.strText.ToUtf8();
            ids.push_back(item.nID);
        }
        EXPECT_EQ(items, popups[type.m_nContextMenu].items);
        auto has = [&](UINT nID) { return std::find(ids.begin(), ids.end(), nID) != ids.end(); };
        EXPECT_TRUE(has(type.m_nDeleteID));
        EXPECT_TRUE(has(type.m_nPropertiesID));
        EXPECT_EQ(has(ID_TAV_SET_DEFAULT) || has(ID_LOC_RES_SET_DEFAULT), type.HasDefault());
        if (type.HasDefault()) {
            EXPECT_TRUE(has(type.m_nSetDefaultID));
        }
    }
}

// The document template of each type carries its accelerator table: Ctrl+N its New, Del its
// Delete, Alt+Enter its Properties; the last three types have none.
TEST(OverviewResourcesTest, AcceleratorTablesActOnTheTypesCommands)
{
    const struct {
        OverviewKind kind;
        UINT nTemplate;
        UINT nNew;
    } cases[] = {
        { OVERVIEW_TAV, IDR_TAV, ID_NEW_TAV },
        { OVERVIEW_DID, IDR_DID, ID_NEW_DID },
        { OVERVIEW_EXT_LENGTH, IDR_EXT_LENGTH, ID_NEW_EXT_LENGTH },
        { OVERVIEW_INT_NR, IDR_INT_NR, ID_NEW_INT_NR },
        { OVERVIEW_LOC_RES, IDR_LOC_RES, ID_NEW_LOC_RES },
        { OVERVIEW_LOC, IDR_LOC, ID_NEW_LOC },
        { OVERVIEW_MAILBOX, IDR_MAILBOX, ID_NEW_MAILBOX },
        { OVERVIEW_EXTERNAL_DIALLER, IDR_EXTERNAL_DIALLER, 0 },
        { OVERVIEW_WEB_BOX, IDR_WEB_BOX, 0 },
        { OVERVIEW_WEB_BOX_VAR_DID, IDR_WEB_BOX_VAR_DID, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTemplate);
        const COverviewType& type = GetOverviewType(c.kind);
        HACCEL hAccel = LoadAccelerators(c.nTemplate);
        if (!c.nNew) {
            EXPECT_EQ(hAccel, nullptr);
            continue;
        }
        std::vector<std::string> expected = {
            "N+ctrl:" + std::to_string(c.nNew),
            std::to_string(VK_DELETE) + ":" + std::to_string(type.m_nDeleteID),
            std::to_string(VK_RETURN) + "+alt:" + std::to_string(type.m_nPropertiesID),
        };
        if (c.kind == OVERVIEW_LOC) {
            expected.push_back("C+ctrl:" + std::to_string(ID_LOC_COPY));
            expected.push_back("V+ctrl:" + std::to_string(ID_LOC_PASTE));
        }
        std::vector<std::string> entries;
        for (const ACCEL& a : GetAcceleratorEntries(hAccel)) {
            std::string key
                = a.key >= 'A' && a.key <= 'Z' ? std::string(1, static_cast<char>(a.key)) : std::to_string(a.key);
            if (a.fVirt & FCONTROL)
                key += "+ctrl";
            if (a.fVirt & FALT)
                key += "+alt";
            if (a.fVirt & FSHIFT)
                key += "+shift";
            entries.push_back(key + ":" + std::to_string(a.cmd));
        }
        EXPECT_EQ(entries, expected);
    }
}

} // namespace
