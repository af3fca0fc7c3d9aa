# Writes PAGE/sw.js from TEMPLATE, its cache named after the contents of every file of the page,
# so that each new build of the page is cached anew; SHELL are the files it caches at install:
# cmake -DPAGE=... -DTEMPLATE=... "-DSHELL=index.html;zoravel.js;..." -P WebWorker.cmake
set(hashes "")
file(GLOB_RECURSE files RELATIVE ${PAGE} ${PAGE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
foreach(f ${files})
  file(SHA256 ${PAGE}/${f} h)
  string(APPEND hashes "${f} ${h}\n")
endforeach()
string(SHA256 all "${hashes}")
string(SUBSTRING ${all} 0 16 ZORAVEL_PAGE_HASH)
# The shell as the worker asks for it: the page's folder stands for its index.html.
set(ZORAVEL_SHELL "")
foreach(f ${SHELL})
  if(f STREQUAL "index.html")
    set(f "./")
  endif()
  string(APPEND ZORAVEL_SHELL "'${f}', ")
endforeach()
string(REGEX REPLACE ", $" "" ZORAVEL_SHELL "${ZORAVEL_SHELL}")
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)
