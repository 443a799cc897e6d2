// Keys of the model section read by the scanning path, the calibration and
// the hardware tests, with their defaults.
#pragma once

#include "ModelIni.h"

namespace ScanKeys {

constexpr ListKey MotorSlowNStep{"MotorSlowNStep", "6 6"};
constexpr ListKey MotorBkCodes{"MotorBkCode", "0 0 0 0"};
constexpr ListKey MotorFwCodes{"MotorFwCode", "0 0 0 0"};
constexpr char GrayExposure[] = "GrayExposure";  // default: the request's exposure of its channel
constexpr IntKey DNLine{"DNLine", 0};
constexpr IntKey AutoPreviewPos{"AutoPreviewPos", 30};
constexpr IntKey AutoPreviewBlack{"AutoPreviewBlack", 60};

constexpr char tmmax[] = "tmmax";
constexpr char VGA[] = "VGA";
constexpr char BkOffset[] = "BkOffset";
constexpr char LERhomepos[] = "LERhomepos";
constexpr IntKey LERnline{"LERnline", 0};
constexpr IntKey LERbkpos{"LERbkpos", 15};
constexpr IntKey LERwtpos{"LERwtpos", 100};
constexpr IntKey LERpos{"LERpos", 156};
constexpr IntKey LERmaxerr{"LERmaxerr", 100};
constexpr IntKey LERCover{"LERCover", 150};
constexpr IntKey LERSSlope{"LERSSlope", 0};

constexpr IntKey WaveTestDPI{"WaveTestDPI", 150};
constexpr ListKey VKeyCenter{"VKeyCenter", "279 422 573 714 867 1003"};

}  // namespace ScanKeys
