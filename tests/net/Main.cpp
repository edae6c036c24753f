// The socket tests need the event loop that socket events travel through.
#include "platform/net/EventLoop.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    CEventLoop::Ensure();
    return RUN_ALL_TESTS();
}
