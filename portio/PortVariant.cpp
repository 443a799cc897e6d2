/*
 * Two fixed variants: the NT build with a 1000-sample ring and wave-test records that do not keep
 * bytes as bytes, the 95/98 build with 300 samples and packed ones.
 */
#include "PortVariant.h"

#include "DeviceContract.h"

const PortVariant kDumaVariant = {DeviceContract::kNtDevicePath, DeviceContract::kNtPipePath, 1000, false};
const PortVariant kDuma32Variant = {DeviceContract::kW95DevicePath, DeviceContract::kW95PipePath, 300, true};
