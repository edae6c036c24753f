// The headers that nearly every test unit includes, compiled once per test binary (the test
// build precompiles this file; each unit still includes what it uses).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>
