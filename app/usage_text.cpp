#include "usage_text.h"

#ifndef PLACETAB_VERSION
#define PLACETAB_VERSION "0.0.0"
#endif

const char usage_text[] =
    "placetab " PLACETAB_VERSION ": transforms TAB-separated tables of points (x, y, angle)\n"
    "\n"
    "usage: placetab [OPTIONS] COMMAND ARGUMENTS...\n"
    "  placetab offset   INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
    "  placetab rotation INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
    "  placetab plot     INPUT OUTPUT column_x,column_y,column_a[,column_label]\n"
    "  placetab 1001 INPUT,OUTPUT,SEPARATORS    separators and commas to TAB, spaces dropped\n"
    "  placetab 2001 INPUT,OUTPUT,COLUMN,VALUE  the lines whose COLUMN equals VALUE\n"
    "  placetab 3001 INPUT,OUTPUT,COLUMN        the lines counted by the value of COLUMN\n"
    "  placetab --help | -h | /?                this text\n"
    "  placetab --version                       the version\n"
    "\n"
    "options, before the command word:\n"
    "  -H, --header      line 1 names the columns: kept, never counted; columns by name\n"
    "  --skip-lines N, --skip-to TEXT  the lines before the table are left out\n"
    "  --pass-comments, --skip-comments  lines that begin with # (--comment-prefix P)\n"
    "                    are copied as they are, or left out\n"
    "  --csv, --aligned, --decimal-comma  1001: CSV; runs of spaces; 157,33 as 157.33\n"
    "\n"
    "offset adds dx and dy to the x and y columns; rotation turns (x, y) by da degrees\n"
    "about the origin and adds da to the angle. Columns count from 1; the first empty\n"
    "line ends a table. plot draws the points as an SVG picture. OUTPUT \"-\" is\n"
    "standard output (offset, rotation and plot only).\n"
    "\n"
    "exit status: 0 done; 1 not done, and one line on standard error says why;\n"
    "255 (-1 on Windows) wrong argument count.\n"
    "Warnings go to standard error and change nothing else; a job that fails leaves\n"
    "OUTPUT as it was.\n"
    "\n"
#ifdef _WIN32
    "More: README.txt, beside placetab.exe.\n";
#else
    "More: man placetab; the README in share/doc/placetab where placetab is installed.\n";
#endif

const char version_text[] =
    "placetab " PLACETAB_VERSION "\n"
    "Copyright (C) 2026 the placetab developers.\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";
