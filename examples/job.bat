@echo off
rem A placement job: convert the comma-separated table, move its points, keep the arms.
rem It runs in its own folder, whatever the current one. "if errorlevel 1" is true for 1
rem and above only, so a wrong argument count, -1, needs "if not errorlevel 0" as well.
pushd "%~dp0"
placetab.exe 1001 "points.csv,table.txt,;"
if errorlevel 1 goto failed
if not errorlevel 0 goto failed
placetab.exe offset table.txt moved.txt 3,4,5,100.0,200.0,90.0
if errorlevel 1 goto failed
if not errorlevel 0 goto failed
placetab.exe 2001 moved.txt,arms.txt,2,ARM
if errorlevel 1 goto failed
if not errorlevel 0 goto failed
echo placement job done
popd
exit /b 0
:failed
echo placement job failed
popd
exit /b 1
