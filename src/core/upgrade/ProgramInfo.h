#pragma once

// The program's version, shown by the about box and compared by the upgrade check.
inline constexpr char VersionStr[] = "1.5.9";

// The maker's web server: home page, contact and manual pages, upgrade descriptor.
inline constexpr char ServerAddress[] = "https://www.ferrowind.example";
