// The window-system tests' own resources: a dialog with every control kind, a menu and keys.
#pragma once

#include "platform/base/Resources.h"

inline constexpr UINT IDD_TEST_DIALOG = 9001;
inline constexpr UINT IDR_TEST_MENU = 9002;
inline constexpr UINT IDR_TEST_KEYS = 9003;
inline constexpr UINT IDD_TEST_MISSING_CONTROL = 9004;

inline constexpr int IDC_TEST_NAME = 101;
inline constexpr int IDC_TEST_PASSWORD = 102;
inline constexpr int IDC_TEST_READONLY = 103;
inline constexpr int IDC_TEST_FIRST_RADIO = 201;
inline constexpr int IDC_TEST_SECOND_RADIO = 202;
inline constexpr int IDC_TEST_THIRD_RADIO = 203;
inline constexpr int IDC_TEST_PROGRESS = 301;
inline constexpr int IDC_TEST_TILE = 401;
inline constexpr int IDC_TEST_DISABLED = 402;
inline constexpr int IDC_TEST_HIDDEN = 403;
inline constexpr int IDC_TEST_PICTURE = 404;  // made at run time, not in the template
inline constexpr int IDC_TEST_LABEL = 501;
inline constexpr int IDC_TEST_GROUP = 502;

inline constexpr UINT ID_TEST_START = 40001;
inline constexpr UINT ID_TEST_STOP = 40002;
inline constexpr UINT ID_TEST_GREYED = 40003;
inline constexpr UINT ID_TEST_INERT = 40004;
inline constexpr UINT ID_TEST_KEY_START = 40011;
inline constexpr UINT ID_TEST_KEY_SAVE = 40012;

// Bitmaps of one colour each, 20 x 10 pixels.
inline constexpr UINT IDB_TEST_RED = 9101;
inline constexpr UINT IDB_TEST_GREEN = 9102;
inline constexpr int kTestBitmapWidth = 20;
inline constexpr int kTestBitmapHeight = 10;

const ResourceTable& TestResources();
