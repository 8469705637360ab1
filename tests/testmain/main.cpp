// The main of every test program: the program's application object (offscreen in CI) around
// GoogleTest, so form tests run under the same last resort as the program.
#include "common/ui/erros.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    cavoro::Aplicacao app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
