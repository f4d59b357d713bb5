#include <QCoreApplication>
#include <gtest/gtest.h>

// The keyring's calls run an event loop, as they do in the CLI: the tests need the application object.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
