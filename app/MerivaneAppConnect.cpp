#include "app/MerivaneApp.h"
#include "platform/base/MessageBox.h"

INT_PTR CMerivaneApp::RunConnectionDialog()
{
    return IDCANCEL;
}
