// The vocabulary of the common controls the program uses — the list-view control
// ("SysListView32"), its header ("SysHeader32") and custom drawing: messages, notification codes,
// styles and flags with the values of the original platform, and the structures the program
// reads and fills. Only the wide (UTF-16) forms exist; the plain names are the wide ones.
// No toolkit here.
#pragma once

#include "platform/ui/WinDef.h"
#include "platform/ui/WinGdi.h"

// Left incomplete here, so HIMAGELIST is a distinct pointer type that cannot be dereferenced and
// does not convert from other handle types without a cast.
struct HIMAGELIST__;
// An image list as the controls hold it.
using HIMAGELIST = HIMAGELIST__*;
// Same incomplete-type pattern; an HBITMAP is carried by LVBKIMAGE::hbm and HDITEM::hbm.
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

// ---- Notification codes common to the controls (NMHDR::code) ----
constexpr UINT NM_FIRST = 0U;
// Codes count down from zero in unsigned arithmetic, so they wrap to the top of the range:
// NM_OUTOFMEMORY is 0U - 1 = 0xFFFFFFFF and NM_CUSTOMDRAW is 0U - 12 = 0xFFFFFFF4, the same bits
// as the platform's negative codes.
constexpr UINT NM_OUTOFMEMORY = NM_FIRST - 1;
constexpr UINT NM_CLICK = NM_FIRST - 2;
constexpr UINT NM_DBLCLK = NM_FIRST - 3;
constexpr UINT NM_RETURN = NM_FIRST - 4;
constexpr UINT NM_RCLICK = NM_FIRST - 5;
constexpr UINT NM_RDBLCLK = NM_FIRST - 6;
constexpr UINT NM_SETFOCUS = NM_FIRST - 7;
constexpr UINT NM_KILLFOCUS = NM_FIRST - 8;
// Its lParam points at an NMCUSTOMDRAW, or at an NMLVCUSTOMDRAW when a list view sends it; the
// handler's LRESULT is a combination of CDRF_* values.
constexpr UINT NM_CUSTOMDRAW = NM_FIRST - 12;
constexpr UINT NM_HOVER = NM_FIRST - 13;
constexpr UINT NM_RELEASEDCAPTURE = NM_FIRST - 16;

// ---- Custom draw (NM_CUSTOMDRAW) ----
constexpr DWORD CDDS_PREPAINT = 0x00000001;
// The low values are whole-control paint stages, not single bits (PREERASE is 3, the two bits of
// PREPAINT and POSTPAINT together), so stages must be compared, not tested with &.
constexpr DWORD CDDS_POSTPAINT = 0x00000002;
constexpr DWORD CDDS_PREERASE = 0x00000003;
constexpr DWORD CDDS_POSTERASE = 0x00000004;
// Item stages add this bit to a paint stage, e.g. CDDS_ITEMPREPAINT = 0x00010000 | 0x00000001 =
// 0x00010001.
constexpr DWORD CDDS_ITEM = 0x00010000;
constexpr DWORD CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr DWORD CDDS_ITEMPOSTPAINT = CDDS_ITEM | CDDS_POSTPAINT;
constexpr DWORD CDDS_ITEMPREERASE = CDDS_ITEM | CDDS_PREERASE;
constexpr DWORD CDDS_ITEMPOSTERASE = CDDS_ITEM | CDDS_POSTERASE;
// Added on top of an item stage for per-column drawing: CDDS_SUBITEM | CDDS_ITEMPREPAINT is
// 0x00030001, which does not equal CDDS_ITEMPREPAINT, so a handler comparing the whole stage needs
// a separate case for it.
constexpr DWORD CDDS_SUBITEM = 0x00020000;

// Return values of NM_CUSTOMDRAW; bits may be combined, and 0 lets the control draw as usual.
constexpr LRESULT CDRF_DODEFAULT = 0x00000000;
constexpr LRESULT CDRF_NEWFONT = 0x00000002;
constexpr LRESULT CDRF_SKIPDEFAULT = 0x00000004;
constexpr LRESULT CDRF_DOERASE = 0x00000008;
constexpr LRESULT CDRF_NOTIFYPOSTPAINT = 0x00000010;
constexpr LRESULT CDRF_NOTIFYITEMDRAW = 0x00000020;
// Has the same bit as CDRF_NOTIFYITEMDRAW; which request it makes depends on the stage being
// answered, and returned at an item prepaint it asks for the subitem stages.
constexpr LRESULT CDRF_NOTIFYSUBITEMDRAW = 0x00000020;
constexpr LRESULT CDRF_NOTIFYPOSTERASE = 0x00000040;
constexpr LRESULT CDRF_SKIPPOSTPAINT = 0x00000100;

// Bits of NMCUSTOMDRAW::uItemState, tested with &; several can be set at once, e.g. selected and
// focused gives 0x0011.
constexpr UINT CDIS_SELECTED = 0x0001;
constexpr UINT CDIS_GRAYED = 0x0002;
constexpr UINT CDIS_DISABLED = 0x0004;
constexpr UINT CDIS_CHECKED = 0x0008;
constexpr UINT CDIS_FOCUS = 0x0010;
constexpr UINT CDIS_DEFAULT = 0x0020;
constexpr UINT CDIS_HOT = 0x0040;
constexpr UINT CDIS_MARKED = 0x0080;
constexpr UINT CDIS_INDETERMINATE = 0x0100;
constexpr UINT CDIS_SHOWKEYBOARDCUES = 0x0200;

// hdr comes first so the NMHDR pointer passed with NM_CUSTOMDRAW can be cast to this type, and
// NMLVCUSTOMDRAW begins with this struct so the same pointer extends once more.
struct NMCUSTOMDRAW {
    NMHDR hdr;
    // One of the CDDS_* stage values, set by the control for each call.
    DWORD dwDrawStage = 0;
    HDC hdc = nullptr;
    RECT rc;
    // At item and subitem stages, the item the call is about; for a list view this is the row
    // index.
    DWORD_PTR dwItemSpec = 0;
    UINT uItemState = 0;
    // The lParam stored with that item.
    LPARAM lItemlParam = 0;
};
using LPNMCUSTOMDRAW = NMCUSTOMDRAW*;

// ---- List-view control ----
constexpr UINT LVM_FIRST = 0x1000;
// List-view messages are offsets from 0x1000, e.g. LVM_GETITEMW = 0x1000 + 75 = 0x104B.
constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
constexpr UINT LVM_REDRAWITEMS = LVM_FIRST + 21;
constexpr UINT LVM_GETEDITCONTROL = LVM_FIRST + 24;
constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
constexpr UINT LVM_GETVIEWRECT = LVM_FIRST + 34;
constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
constexpr UINT LVM_GETORIGIN = LVM_FIRST + 41;
constexpr UINT LVM_UPDATE = LVM_FIRST + 42;
constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
// For an LVS_OWNERDATA list this sets how many rows exist; their contents are then asked for
// through LVN_GETDISPINFO.
constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
constexpr UINT LVM_SORTITEMS = LVM_FIRST + 48;
constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
constexpr UINT LVM_SUBITEMHITTEST = LVM_FIRST + 57;
constexpr UINT LVM_SETCOLUMNORDERARRAY = LVM_FIRST + 58;
constexpr UINT LVM_GETCOLUMNORDERARRAY = LVM_FIRST + 59;
constexpr UINT LVM_SETHOTITEM = LVM_FIRST + 60;
constexpr UINT LVM_GETHOTITEM = LVM_FIRST + 61;
constexpr UINT LVM_GETSELECTIONMARK = LVM_FIRST + 66;
constexpr UINT LVM_SETSELECTIONMARK = LVM_FIRST + 67;
constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
constexpr UINT LVM_SETITEMW = LVM_FIRST + 76;
constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;
// Like LVM_SORTITEMS, but the compare receives two item indexes instead of the items' LPARAMs.
constexpr UINT LVM_SORTITEMSEX = LVM_FIRST + 81;
constexpr UINT LVM_FINDITEMW = LVM_FIRST + 83;
constexpr UINT LVM_GETSTRINGWIDTHW = LVM_FIRST + 87;
constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;
constexpr UINT LVM_SETCOLUMNW = LVM_FIRST + 96;
constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;
constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;
constexpr UINT LVM_EDITLABELW = LVM_FIRST + 118;
constexpr UINT LVM_SETBKIMAGEW = LVM_FIRST + 138;
constexpr UINT LVM_GETBKIMAGEW = LVM_FIRST + 139;
constexpr UINT LVM_SETSELECTEDCOLUMN = LVM_FIRST + 140;
constexpr UINT LVM_GETSELECTEDCOLUMN = LVM_FIRST + 174;
constexpr UINT LVM_CANCELEDITLABEL = LVM_FIRST + 179;

// The plain message names map to the wide forms, so code written with them passes UTF-16 strings
// in LVITEM, LVCOLUMN and LVFINDINFO.
constexpr UINT LVM_GETITEM = LVM_GETITEMW;
constexpr UINT LVM_SETITEM = LVM_SETITEMW;
constexpr UINT LVM_INSERTITEM = LVM_INSERTITEMW;
constexpr UINT LVM_FINDITEM = LVM_FINDITEMW;
constexpr UINT LVM_GETSTRINGWIDTH = LVM_GETSTRINGWIDTHW;
constexpr UINT LVM_GETCOLUMN = LVM_GETCOLUMNW;
constexpr UINT LVM_SETCOLUMN = LVM_SETCOLUMNW;
constexpr UINT LVM_INSERTCOLUMN = LVM_INSERTCOLUMNW;
constexpr UINT LVM_GETITEMTEXT = LVM_GETITEMTEXTW;
constexpr UINT LVM_SETITEMTEXT = LVM_SETITEMTEXTW;
constexpr UINT LVM_EDITLABEL = LVM_EDITLABELW;
constexpr UINT LVM_SETBKIMAGE = LVM_SETBKIMAGEW;
constexpr UINT LVM_GETBKIMAGE = LVM_GETBKIMAGEW;

// Computed as 0U - 100U = 0xFFFFFF9C; list-view notifications count down from there, so
// LVN_GETDISPINFOW = 0xFFFFFF9C - 77 = 0xFFFFFF4F.
constexpr UINT LVN_FIRST = 0U - 100U;
constexpr UINT LVN_ITEMCHANGING = LVN_FIRST - 0;
constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;
constexpr UINT LVN_INSERTITEM = LVN_FIRST - 2;
constexpr UINT LVN_DELETEITEM = LVN_FIRST - 3;
constexpr UINT LVN_DELETEALLITEMS = LVN_FIRST - 4;
// The narrow codes keep values of their own; the plain names below map only to the wide codes, so
// a narrow notification matches none of them.
constexpr UINT LVN_BEGINLABELEDITA = LVN_FIRST - 5;
constexpr UINT LVN_ENDLABELEDITA = LVN_FIRST - 6;
constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
constexpr UINT LVN_BEGINRDRAG = LVN_FIRST - 11;
constexpr UINT LVN_ODCACHEHINT = LVN_FIRST - 13;
constexpr UINT LVN_ITEMACTIVATE = LVN_FIRST - 14;
constexpr UINT LVN_ODSTATECHANGED = LVN_FIRST - 15;
constexpr UINT LVN_HOTTRACK = LVN_FIRST - 21;
constexpr UINT LVN_GETDISPINFOA = LVN_FIRST - 50;
constexpr UINT LVN_SETDISPINFOA = LVN_FIRST - 51;
constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
constexpr UINT LVN_BEGINLABELEDITW = LVN_FIRST - 75;
constexpr UINT LVN_ENDLABELEDITW = LVN_FIRST - 76;
constexpr UINT LVN_GETDISPINFOW = LVN_FIRST - 77;
constexpr UINT LVN_SETDISPINFOW = LVN_FIRST - 78;
constexpr UINT LVN_BEGINSCROLL = LVN_FIRST - 80;
constexpr UINT LVN_ENDSCROLL = LVN_FIRST - 81;
constexpr UINT LVN_BEGINLABELEDIT = LVN_BEGINLABELEDITW;
constexpr UINT LVN_ENDLABELEDIT = LVN_ENDLABELEDITW;
constexpr UINT LVN_GETDISPINFO = LVN_GETDISPINFOW;
constexpr UINT LVN_SETDISPINFO = LVN_SETDISPINFOW;

// List-view styles (the low word of the window style).
constexpr DWORD LVS_ICON = 0x0000;
// The view is the two low bits: style & LVS_TYPEMASK gives 0 icon, 1 report, 2 small icon, 3 list;
// since LVS_ICON is 0 and LVS_LIST equals the mask, the view is compared after masking rather than
// tested as a bit.
constexpr DWORD LVS_REPORT = 0x0001;
constexpr DWORD LVS_SMALLICON = 0x0002;
constexpr DWORD LVS_LIST = 0x0003;
constexpr DWORD LVS_TYPEMASK = 0x0003;
constexpr DWORD LVS_SINGLESEL = 0x0004;
constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
constexpr DWORD LVS_SORTASCENDING = 0x0010;
constexpr DWORD LVS_SORTDESCENDING = 0x0020;
constexpr DWORD LVS_SHAREIMAGELISTS = 0x0040;
constexpr DWORD LVS_NOLABELWRAP = 0x0080;
constexpr DWORD LVS_AUTOARRANGE = 0x0100;
constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
constexpr DWORD LVS_ALIGNLEFT = 0x0800;
// The control stores no items; it asks the parent for each row's data and learns the row count
// from LVM_SETITEMCOUNT.
constexpr DWORD LVS_OWNERDATA = 0x1000;
constexpr DWORD LVS_NOSCROLL = 0x2000;
constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;

// Extended list-view styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
constexpr DWORD LVS_EX_GRIDLINES = 0x00000001;
// Extended styles are not window style bits; LVM_SETEXTENDEDLISTVIEWSTYLE applies them, and their
// values overlap the LVS_* ones (LVS_EX_GRIDLINES and LVS_REPORT are both 1).
constexpr DWORD LVS_EX_SUBITEMIMAGES = 0x00000002;
// With this style the checkbox is the item's state image: index 1 is unchecked and 2 checked, set
// through INDEXTOSTATEIMAGEMASK.
constexpr DWORD LVS_EX_CHECKBOXES = 0x00000004;
constexpr DWORD LVS_EX_TRACKSELECT = 0x00000008;
constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x00000010;
constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
constexpr DWORD LVS_EX_ONECLICKACTIVATE = 0x00000040;
constexpr DWORD LVS_EX_TWOCLICKACTIVATE = 0x00000080;
constexpr DWORD LVS_EX_FLATSB = 0x00000100;
constexpr DWORD LVS_EX_REGIONAL = 0x00000200;
constexpr DWORD LVS_EX_INFOTIP = 0x00000400;
constexpr DWORD LVS_EX_UNDERLINEHOT = 0x00000800;
constexpr DWORD LVS_EX_UNDERLINECOLD = 0x00001000;
constexpr DWORD LVS_EX_MULTIWORKAREAS = 0x00002000;
constexpr DWORD LVS_EX_LABELTIP = 0x00004000;
constexpr DWORD LVS_EX_BORDERSELECT = 0x00008000;
constexpr DWORD LVS_EX_DOUBLEBUFFER = 0x00010000;
constexpr DWORD LVS_EX_HIDELABELS = 0x00020000;
constexpr DWORD LVS_EX_SINGLEROW = 0x00040000;
constexpr DWORD LVS_EX_SNAPTOGRID = 0x00080000;
constexpr DWORD LVS_EX_SIMPLESELECT = 0x00100000;

// LVITEM::mask.
constexpr UINT LVIF_TEXT = 0x0001;
// LVITEM::mask bits name the fields a call reads or fills; fields whose bit is clear are ignored.
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;
constexpr UINT LVIF_NORECOMPUTE = 0x0800;
// Set by the parent in its LVN_GETDISPINFO reply to have the control keep the returned data
// instead of asking for it again.
constexpr UINT LVIF_DI_SETITEM = 0x1000;

// Item states.
constexpr UINT LVIS_FOCUSED = 0x0001;
// A state bit changes only where stateMask also has it, so selecting one item sets both state and
// stateMask to LVIS_SELECTED, and clearing it sets only stateMask.
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_GLOW = 0x0010;
constexpr UINT LVIS_ACTIVATING = 0x0020;
// Bits 8 to 11 hold an overlay image index and bits 12 to 15 a state image index; 0 in either
// means none.
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
// Shifts a state image index into bits 12 to 15, e.g. 2 gives 0x2000; an index above 15 lands
// outside LVIS_STATEIMAGEMASK (16 gives 0x10000) and drops out once the mask is applied.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i)
{
    return i << 12;
}
// Shifts an overlay index into bits 8 to 11, e.g. 1 gives 0x0100; only 1 to 15 fit within
// LVIS_OVERLAYMASK.
constexpr UINT INDEXTOOVERLAYMASK(UINT i)
{
    return i << 8;
}

// LVM_GETNEXTITEM flags.
constexpr UINT LVNI_ALL = 0x0000;
// LVNI_ALL (0) asks for the next item after the start index with no condition; the other flags
// narrow the search, and a start index of -1 begins at the first item.
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVNI_CUT = 0x0004;
constexpr UINT LVNI_DROPHILITED = 0x0008;
constexpr UINT LVNI_ABOVE = 0x0100;
constexpr UINT LVNI_BELOW = 0x0200;
constexpr UINT LVNI_TOLEFT = 0x0400;
constexpr UINT LVNI_TORIGHT = 0x0800;

// Hit-test results (LVHITTESTINFO::flags).
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
// 0x2 | 0x4 | 0x8 = 0x000E, so flags & LVHT_ONITEM is nonzero for a hit on any part of an item.
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;
constexpr UINT LVHT_ABOVE = 0x0008;
constexpr UINT LVHT_BELOW = 0x0010;
constexpr UINT LVHT_TORIGHT = 0x0020;
constexpr UINT LVHT_TOLEFT = 0x0040;

// LVCOLUMN::mask and ::fmt.
constexpr UINT LVCF_FMT = 0x0001;
// LVCOLUMN::mask bits, which name the fields a call uses just as LVIF_* bits do for LVITEM.
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr UINT LVCF_IMAGE = 0x0010;
constexpr UINT LVCF_ORDER = 0x0020;
constexpr int LVCFMT_LEFT = 0x0000;
// fmt's low two bits are the alignment, read with & LVCFMT_JUSTIFYMASK; LVCFMT_LEFT is 0, so it is
// the result whenever neither of the other two bits is set.
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVCFMT_JUSTIFYMASK = 0x0003;
constexpr int LVCFMT_IMAGE = 0x0800;
constexpr int LVCFMT_BITMAP_ON_RIGHT = 0x1000;
constexpr int LVCFMT_COL_HAS_IMAGES = 0x8000;

// LVM_SETCOLUMNWIDTH's automatic widths.
constexpr int LVSCW_AUTOSIZE = -1;
// Passed as the width to LVM_SETCOLUMNWIDTH: -1 fits the widest item text, and -2 also fits the
// column's header text.
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;

// Image lists of the control.
constexpr int LVSIL_NORMAL = 0;
// Which image list LVM_SETIMAGELIST and LVM_GETIMAGELIST address: the large icons, the small icons
// or the state images.
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

// LVM_GETITEMRECT / LVM_GETSUBITEMRECT codes.
constexpr int LVIR_BOUNDS = 0;
// For LVM_GETITEMRECT the code travels in the RECT's left field, which the control then overwrites
// with the result.
constexpr int LVIR_ICON = 1;
constexpr int LVIR_LABEL = 2;
constexpr int LVIR_SELECTBOUNDS = 3;

// LVFINDINFO::flags.
constexpr UINT LVFI_PARAM = 0x0001;
// LVFINDINFO::flags choose which field the search matches: psz for the string flags, lParam for
// LVFI_PARAM, pt for LVFI_NEARESTXY.
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_SUBSTRING = 0x0004;
constexpr UINT LVFI_PARTIAL = 0x0008;
constexpr UINT LVFI_WRAP = 0x0020;
constexpr UINT LVFI_NEARESTXY = 0x0040;

// NMITEMACTIVATE::uKeyFlags.
constexpr UINT LVKF_ALT = 0x0001;
// Bits are combined, e.g. Ctrl and Shift held together give 0x0006.
constexpr UINT LVKF_CONTROL = 0x0002;
constexpr UINT LVKF_SHIFT = 0x0004;

// LVBKIMAGE::ulFlags.
constexpr ULONG LVBKIF_SOURCE_NONE = 0x00000000;
// ulFlags has the source in bits 0 and 1 (LVBKIF_SOURCE_MASK) and the style in bit 4; source NONE
// and style NORMAL are both 0, so they are what remains when those bits are clear.
constexpr ULONG LVBKIF_SOURCE_HBITMAP = 0x00000001;
constexpr ULONG LVBKIF_SOURCE_URL = 0x00000002;
constexpr ULONG LVBKIF_SOURCE_MASK = 0x00000003;
constexpr ULONG LVBKIF_STYLE_NORMAL = 0x00000000;
constexpr ULONG LVBKIF_STYLE_TILE = 0x00000010;
constexpr ULONG LVBKIF_STYLE_MASK = 0x00000010;
constexpr ULONG LVBKIF_FLAG_TILEOFFSET = 0x00000100;
constexpr ULONG LVBKIF_TYPE_WATERMARK = 0x10000000;

// The text that stands for "ask the parent" (LVN_GETDISPINFO); never read through.
inline LPWSTR const LPSTR_TEXTCALLBACK = reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(-1));
// The same pointer value under the wide name; every bit of it is set, because -1 converts to the
// all-ones pointer.
inline LPWSTR const LPSTR_TEXTCALLBACKW = LPSTR_TEXTCALLBACK;
// In iImage, -1 asks the parent for the image through LVN_GETDISPINFO and -2 draws no image.
constexpr int I_IMAGECALLBACK = -1;
constexpr int I_IMAGENONE = -2;
// In iIndent, -1 asks the parent for the indent.
constexpr int I_INDENTCALLBACK = -1;

// Only the fields whose LVIF_* bit is in mask are read or filled; iSubItem 0 addresses the item
// itself and a higher value one of its column texts.
struct LVITEM {
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    // When getting, the caller's buffer of cchTextMax wide characters; when setting, the text to
    // store, or LPSTR_TEXTCALLBACK to have the parent supply it.
    LPWSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
    int iIndent = 0;
};
using LPLVITEM = LVITEM*;

struct LVCOLUMN {
    UINT mask = 0;
    int fmt = 0;
    // Column width in pixels.
    int cx = 0;
    LPWSTR pszText = nullptr;
    int cchTextMax = 0;
    int iSubItem = 0;
    int iImage = 0;
    // Left-to-right display position, which differs from the column's index once columns are
    // reordered.
    int iOrder = 0;
};
using LPLVCOLUMN = LVCOLUMN*;

// pt in client coordinates is the input; the control fills flags, iItem (-1 when no item is hit)
// and, for LVM_SUBITEMHITTEST, iSubItem.
struct LVHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    int iItem = -1;
    int iSubItem = 0;
};
using LPLVHITTESTINFO = LVHITTESTINFO*;

struct LVFINDINFO {
    UINT flags = 0;
    LPCWSTR psz = nullptr;
    LPARAM lParam = 0;
    POINT pt;
    // A virtual-key direction used with LVFI_NEARESTXY to search from pt.
    UINT vkDirection = 0;
};

struct LVBKIMAGE {
    ULONG ulFlags = 0;
    HBITMAP hbm = nullptr;
    LPWSTR pszImage = nullptr;
    UINT cchImageMax = 0;
    // Position of the background image as percentages of the control, 0 to 100 on each axis.
    int xOffsetPercent = 0;
    int yOffsetPercent = 0;
};

// uChanged holds LVIF_* bits naming what changed; a newly selected item shows LVIS_SELECTED in
// uNewState but not in uOldState.
struct NMLISTVIEW {
    NMHDR hdr;
    // -1 when the change applies to all items at once.
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
};
using LPNMLISTVIEW = NMLISTVIEW*;

// Lays out like NMLISTVIEW with uKeyFlags appended, so the shared leading fields read the same
// through either type.
struct NMITEMACTIVATE {
    NMHDR hdr;
    int iItem = -1;
    int iSubItem = 0;
    UINT uNewState = 0;
    UINT uOldState = 0;
    UINT uChanged = 0;
    POINT ptAction;
    LPARAM lParam = 0;
    // LVKF_* bits of the modifier keys held during the activation.
    UINT uKeyFlags = 0;
};
using LPNMITEMACTIVATE = NMITEMACTIVATE*;

// The control sets item.mask to what it needs and the parent fills those fields in item, writing
// text into pszText up to cchTextMax characters.
struct NMLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
};

struct NMLVKEYDOWN {
    NMHDR hdr;
    // Virtual-key code of the key pressed.
    WORD wVKey = 0;
    UINT flags = 0;
};
using LPNMLVKEYDOWN = NMLVKEYDOWN*;

struct NMLVCACHEHINT {
    NMHDR hdr;
    // The inclusive range of rows an owner-data list is about to request, so the parent can load
    // them in one batch.
    int iFrom = 0;
    int iTo = 0;
};
using LPNMLVCACHEHINT = NMLVCACHEHINT*;

// LVN_ENDSCROLL: how far the rows moved, in pixels (dy > 0: the view moved down the list).
struct NMLVSCROLL {
    NMHDR hdr;
    int dx = 0;
    int dy = 0;
};
using LPNMLVSCROLL = NMLVSCROLL*;

// Starts with NMCUSTOMDRAW; at item or subitem prepaint a handler may change clrText and
// clrTextBk, and the control draws that item with them.
struct NMLVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    // The column being drawn; it has meaning at CDDS_SUBITEM stages.
    int iSubItem = 0;
    DWORD dwItemType = 0;
    COLORREF clrFace = 0;
    int iIconEffect = 0;
    int iIconPhase = 0;
    int iPartId = 0;
    int iStateId = 0;
    RECT rcText;
    UINT uAlign = 0;
};
using LPNMLVCUSTOMDRAW = NMLVCUSTOMDRAW*;

// The compares of LVM_SORTITEMS (two items' LPARAMs) and LVM_SORTITEMSEX (two item indexes),
// with the caller's parameter: negative, 0 or positive.
using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// ---- Header control ----
constexpr UINT HDM_FIRST = 0x1200;
// Header messages are offsets from 0x1200, e.g. HDM_INSERTITEMW = 0x1200 + 10 = 0x120A.
constexpr UINT HDM_GETITEMCOUNT = HDM_FIRST + 0;
constexpr UINT HDM_DELETEITEM = HDM_FIRST + 2;
constexpr UINT HDM_LAYOUT = HDM_FIRST + 5;
constexpr UINT HDM_HITTEST = HDM_FIRST + 6;
constexpr UINT HDM_GETITEMRECT = HDM_FIRST + 7;
constexpr UINT HDM_SETIMAGELIST = HDM_FIRST + 8;
constexpr UINT HDM_GETIMAGELIST = HDM_FIRST + 9;
constexpr UINT HDM_INSERTITEMW = HDM_FIRST + 10;
constexpr UINT HDM_GETITEMW = HDM_FIRST + 11;
constexpr UINT HDM_SETITEMW = HDM_FIRST + 12;
// Turns a display position into the index of the column shown there.
constexpr UINT HDM_ORDERTOINDEX = HDM_FIRST + 15;
constexpr UINT HDM_GETORDERARRAY = HDM_FIRST + 17;
constexpr UINT HDM_SETORDERARRAY = HDM_FIRST + 18;
constexpr UINT HDM_INSERTITEM = HDM_INSERTITEMW;
constexpr UINT HDM_GETITEM = HDM_GETITEMW;
constexpr UINT HDM_SETITEM = HDM_SETITEMW;

// 0U - 300U = 0xFFFFFED4; each wide code lies 20 below its narrow one, e.g. HDN_ITEMCLICKA is
// HDN_FIRST - 2 and HDN_ITEMCLICKW is HDN_FIRST - 22.
constexpr UINT HDN_FIRST = 0U - 300U;
constexpr UINT HDN_ITEMCHANGINGA = HDN_FIRST - 0;
constexpr UINT HDN_ITEMCHANGEDA = HDN_FIRST - 1;
constexpr UINT HDN_ITEMCLICKA = HDN_FIRST - 2;
constexpr UINT HDN_ITEMDBLCLICKA = HDN_FIRST - 3;
constexpr UINT HDN_DIVIDERDBLCLICKA = HDN_FIRST - 5;
constexpr UINT HDN_BEGINTRACKA = HDN_FIRST - 6;
constexpr UINT HDN_ENDTRACKA = HDN_FIRST - 7;
constexpr UINT HDN_TRACKA = HDN_FIRST - 8;
constexpr UINT HDN_BEGINDRAG = HDN_FIRST - 10;
constexpr UINT HDN_ENDDRAG = HDN_FIRST - 11;
constexpr UINT HDN_ITEMCHANGINGW = HDN_FIRST - 20;
constexpr UINT HDN_ITEMCHANGEDW = HDN_FIRST - 21;
constexpr UINT HDN_ITEMCLICKW = HDN_FIRST - 22;
constexpr UINT HDN_ITEMDBLCLICKW = HDN_FIRST - 23;
constexpr UINT HDN_DIVIDERDBLCLICKW = HDN_FIRST - 25;
constexpr UINT HDN_BEGINTRACKW = HDN_FIRST - 26;
constexpr UINT HDN_ENDTRACKW = HDN_FIRST - 27;
constexpr UINT HDN_TRACKW = HDN_FIRST - 28;
constexpr UINT HDN_ITEMCHANGING = HDN_ITEMCHANGINGW;
constexpr UINT HDN_ITEMCHANGED = HDN_ITEMCHANGEDW;
constexpr UINT HDN_ITEMCLICK = HDN_ITEMCLICKW;
constexpr UINT HDN_ITEMDBLCLICK = HDN_ITEMDBLCLICKW;
constexpr UINT HDN_DIVIDERDBLCLICK = HDN_DIVIDERDBLCLICKW;
constexpr UINT HDN_BEGINTRACK = HDN_BEGINTRACKW;
constexpr UINT HDN_ENDTRACK = HDN_ENDTRACKW;
constexpr UINT HDN_TRACK = HDN_TRACKW;

constexpr DWORD HDS_HORZ = 0x0000;
constexpr DWORD HDS_BUTTONS = 0x0002;
constexpr DWORD HDS_HOTTRACK = 0x0004;
constexpr DWORD HDS_HIDDEN = 0x0008;
constexpr DWORD HDS_DRAGDROP = 0x0040;
constexpr DWORD HDS_FULLDRAG = 0x0080;

// HDITEM::mask.
constexpr UINT HDI_WIDTH = 0x0001;
// Shares the bit with HDI_WIDTH, because cxy holds a width or a height depending on the header's
// orientation.
constexpr UINT HDI_HEIGHT = HDI_WIDTH;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_BITMAP = 0x0010;
constexpr UINT HDI_IMAGE = 0x0020;
constexpr UINT HDI_DI_SETITEM = 0x0040;
constexpr UINT HDI_ORDER = 0x0080;

// HDITEM::fmt.
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_RTLREADING = 0x0004;
// Sort arrows drawn in the header item; set at most one of the two in fmt, and clear both to
// remove the arrow.
constexpr int HDF_SORTDOWN = 0x0200;
constexpr int HDF_SORTUP = 0x0400;
constexpr int HDF_IMAGE = 0x0800;
constexpr int HDF_BITMAP_ON_RIGHT = 0x1000;
constexpr int HDF_BITMAP = 0x2000;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_OWNERDRAW = 0x8000;

// Header hit-test results.
constexpr UINT HHT_NOWHERE = 0x0001;
// Header hit-test bits in HDHITTESTINFO::flags, tested with &.
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;
constexpr UINT HHT_ONDIVOPEN = 0x0008;
constexpr UINT HHT_ABOVE = 0x0100;
constexpr UINT HHT_BELOW = 0x0200;
constexpr UINT HHT_TORIGHT = 0x0400;
constexpr UINT HHT_TOLEFT = 0x0800;

// As with LVITEM, mask names the fields a call uses; iOrder is the item's display position.
struct HDITEM {
    UINT mask = 0;
    // For a horizontal header, the item's width in pixels.
    int cxy = 0;
    LPWSTR pszText = nullptr;
    HBITMAP hbm = nullptr;
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
    int iImage = 0;
    int iOrder = 0;
};
using LPHDITEM = HDITEM*;

// pitem points at the item data the notification concerns, with its mask naming the valid fields;
// iButton is the mouse button, 0 for the left.
struct NMHEADER {
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    HDITEM* pitem = nullptr;
};
using LPNMHEADER = NMHEADER*;

// pt in header client coordinates goes in; flags (HHT_*) and iItem (-1 when no item) come out.
struct HDHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    int iItem = -1;
};
using LPHDHITTESTINFO = HDHITTESTINFO*;
