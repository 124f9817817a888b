// The plug-in service's registry of factory instances.  A bundle's factory
// registers each instance it hands out and unregisters it when freed; tests
// and the host read the counts.
#pragma once

#include "CF/CFBase.h"

#include <string>

void CFPlugInAddInstanceForFactory(const CFUUIDRef& factoryID);
void CFPlugInRemoveInstanceForFactory(const CFUUIDRef& factoryID);
// Live instances registered for the factory (by its canonical string form).
int CFPlugInInstanceCount(const std::string& factoryIDString);
int CFPlugInTotalInstanceCount();
