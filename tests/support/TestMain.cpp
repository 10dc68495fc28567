// The main of every test program: the simulated game is in place before the first test.
#include <gtest/gtest.h>

#include "GameImage.h"

int main(int argc, char** argv) {
    sim::InitGameImage();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
