// net-snmp's client headers, kept in one place for the core's SNMP code.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#pragma GCC diagnostic pop

#include "PDECoreTypes.h"

#include <cstddef>

// The first variable of a good answer as the value a caller asked for (one
// of the kinds in PDESnmp.h), into out (outSize bytes, at least 1): 0, or
// -50 for a variable of another kind or one that does not fit.
OSStatus PDESnmpCopyValue(const netsnmp_variable_list* var, SInt32 type, void* out, size_t outSize);
