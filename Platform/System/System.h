// System facts and paths of the stand-in platform.
//
// Every absolute path the system uses is resolved under one root folder,
// taken from the environment variable PDE_SYSTEM_ROOT (empty or unset: the
// real file system).  The user's home lies at <root>/Users/<login name>
// unless PDE_USER_HOME names another folder (itself under no root).
#pragma once

#include "CF/CFBase.h"

#include <cstdint>
#include <string>
#include <vector>

std::string PFSystemRoot();
void PFSetSystemRoot(const std::string& root);  // overrides the environment
// "/Library/Preferences/x" -> "<root>/Library/Preferences/x"; "~/..." -> home.
std::string PFResolvePath(const std::string& path);
std::string PFUserHome();

// FSFindFolder: only the user's Preferences folder is asked for.  It is never
// created; a missing folder answers fnfErr (-43).
enum : OSErr { noErr = 0, fnfErr = -43, paramErr = -50 };
enum FolderDomain { kUserDomain = 1, kLocalDomain = 2 };
enum FolderType { kPreferencesFolderType = 1 };
OSErr FSFindFolder(FolderDomain domain, FolderType type, bool createFolder, std::string* path);

// Gestalt('sysv'): BCD system version, default 0x1049 (PDE_SYSTEM_VERSION
// overrides, in hexadecimal).
OSErr Gestalt(uint32_t selector, SInt32* response);
void PFSetSystemVersion(SInt32 bcd);

// Measurement system, asked at every use (PDE_METRIC=0 for inches).
bool IsMetric();
void PFSetMetric(bool metric);
// Script Manager region code (PDE_REGION: "ja" 14, "fr" 1, "zh_TW" 53, ...,
// or the code itself as a number; default "en" 0).
SInt32 PFGetRegionCode();
void PFSetRegion(const std::string& language);
// Sets the region code itself; a negative code goes back to PDE_REGION.
void PFSetRegionCode(SInt32 code);

// The login name of the real user id (password entry), UTF-8; empty when unknown.
std::string PFLoginName();
// The application's name (PDE_APPLICATION_NAME, default "pdehost").
std::string PFApplicationName();

// Names in a folder (without "." and ".."); false when it cannot be read.
bool PFListDirectory(const std::string& resolvedPath, std::vector<std::string>* names);
bool PFFileExists(const std::string& resolvedPath);

// Diagnostics: bytes to standard error, nothing added, flushed.
void PFWriteStandardError(const std::string& bytes);
// True the first time `key` is given in this process, false every time
// after.  Every bundle's copy of the core shares it, so a thing said about
// a file ("damaged", "missing") is said once per process, not per bundle or
// per read.  Thread-safe.
bool PFFirstReport(const std::string& key);
