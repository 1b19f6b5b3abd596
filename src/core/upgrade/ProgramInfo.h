#pragma once

// The program's version, shown by the about box and compared by the upgrade check.
inline constexpr char kProgramVersion[] = "1.5.9";

// The maker's web server: home page, contact and manual pages, upgrade descriptor.
inline constexpr char kServerAddress[] = "https://www.ferrowind.example";
