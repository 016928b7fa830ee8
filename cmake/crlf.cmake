# cmake -DIN=file -DOUT=file [-DSHIFT_JIS=ON] -P crlf.cmake: a copy of IN with CR LF line
# ends; with SHIFT_JIS, its UTF-8 written as Shift-JIS (code page 932) by iconv.
file(READ ${IN} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(SHIFT_JIS)
  file(WRITE ${OUT}.utf8 "${text}")
  execute_process(COMMAND iconv -f UTF-8 -t CP932 INPUT_FILE ${OUT}.utf8 OUTPUT_FILE ${OUT}
                  RESULT_VARIABLE status)
  file(REMOVE ${OUT}.utf8)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "iconv could not write ${IN} as Shift-JIS")
  endif()
else()
  file(WRITE ${OUT} "${text}")
endif()
