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
    "  placetab mirror   INPUT OUTPUT column_x,column_y,column_a,dx,dy,da\n"
    "  placetab turn     INPUT OUTPUT column_a,column_key,RULES\n"
    "  placetab panel    INPUT OUTPUT column_x,column_y,column_ref,COLUMNS,ROWS,PITCH_X,PITCH_Y\n"
    "  placetab plot     INPUT OUTPUT column_x,column_y,column_a[,column_label]\n"
    "  placetab 1001 INPUT,OUTPUT,SEPARATORS    separators and commas to TAB, spaces dropped\n"
    "  placetab 2001 INPUT,OUTPUT,COLUMN,VALUE  the lines whose COLUMN equals VALUE\n"
    "  placetab 3001 INPUT,OUTPUT,COLUMN        the lines counted by the value of COLUMN\n"
    "  placetab --help | -h | /? | --version    this text; the version\n"
    "\n"
    "options, before the command word:\n"
    "  -H, --header      line 1 names the columns: kept, never counted; columns by name\n"
    "  --skip-lines N, --skip-to TEXT  the lines before the table are left out\n"
    "  --pass-comments, --skip-comments, --comment-prefix P  # lines copied or left out\n"
    "  --csv, --aligned, --decimal-comma  1001: CSV; runs of spaces, SEPARATORS; 1,5 as 1.5\n"
    "  --where COLUMN=VALUE  only the rows whose COLUMN is VALUE are moved, drawn, counted\n"
    "  --about X,Y, --scale F  rotation about (X, Y); x and y times F (or mil:mm, mm:in...)\n"
    "  --view X0,Y0,X1,Y1, --color-by COLUMN, --compare OTHER  plot: view; colours; OTHER grey\n"
    "\n"
    "offset adds dx and dy; rotation turns by da degrees about the origin; mirror makes x\n"
    "dx - x, y y + dy, the angle 180 - a + da. Columns count from 1. OUTPUT \"-\" is\n"
    "standard output (not for 1001, 2001, 3001). The first empty line ends a table.\n"
    "exit status: 0 done; 1 not done (one line on stderr says why); 255 (-1 on Windows)\n"
    "wrong argument count. Warnings change nothing else; a failed job leaves OUTPUT as it was.\n"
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
