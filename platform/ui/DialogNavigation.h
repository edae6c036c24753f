// CDialogNavigation: what the platform's dialog manager does for a dialog's controls, from their
// order (the template's, kept when a control is bound with SubclassDlgItem): a static text just
// before a control without a caption is its label, Tab visits the tab stops in that order, and
// a child without WS_TABSTOP is reached by the mouse (or its label) only.
#pragma once

class CWnd;

class CDialogNavigation {
public:
    // Labels, tab stops and the Tab order of the dialog's children, as they stand now; run again
    // when a child has been replaced.
    static void Arrange(const CWnd& dialog);
};
