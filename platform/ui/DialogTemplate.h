// CDialogTemplate: a dialog resource — id, size in dialog units, font, caption, style and the
// controls (kind, id, text, position, style). Read from the template text of res/Dialogs.txt:
//
//   dialog <id> <width> <height> "<caption>"
//       font <points> "<face>"
//       style <style words>
//       <button|static|edit> <id> "<text>" <x> <y> <width> <height> <style words>
//       icon <id> "<icon resource id>" <x> <y> <width> <height> <style words>
//       groupbox <id> "<text>" <x> <y> <width> <height> <style words>
//       listview <id> "<text>" <x> <y> <width> <height> <style words>
//       ipaddress <id> "" <x> <y> <width> <height> <style words>
//       combobox <id> "" <x> <y> <width> <height> <style words>
//   end
// An icon is a static text of style SS_ICON showing the icon at its own size; a group box is a
// button of style BS_GROUPBOX, a frame with a caption drawn behind the controls inside it; a list
// view is the list-view control (CListCtrl, LVS_* styles); an ipaddress is the IP address field
// (CIPAddressCtrl); a combobox a combo box (CComboBox, CBS_* styles; the height includes the
// drop-down list, the box itself is one row high).
#pragma once

#include "platform/base/String.h"
#include "platform/ui/WinDef.h"

#include <string_view>
#include <vector>

class CDialogTemplate {
public:
    enum class Kind { Button, Static, Edit, Icon, GroupBox, ListView, IPAddress, ComboBox };

    struct Item {
        Kind kind = Kind::Static;
        int nID = 0;
        CString strText;
        RECT rc; // dialog units: left, top, left + width, top + height
        DWORD dwStyle = 0;
    };

    UINT m_nID = 0;
    SIZE m_size; // dialog units
    int m_nPointSize = 8;
    CString m_strFaceName = u"MS Sans Serif";
    CString m_strCaption;
    DWORD m_dwStyle = 0;
    std::vector<Item> m_items;

    // Reads every dialog of a template text. False with the line and reason in error on the
    // first fault; templates read before it are kept in out.
    static bool ParseAll(std::string_view text, std::vector<CDialogTemplate>& out, CString& error);

    // Finds dialog nID among the program's embedded templates. False when there is none (or
    // the embedded text is faulty).
    BOOL Load(UINT nID);
};
