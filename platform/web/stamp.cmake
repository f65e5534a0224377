# After the program is linked: the service worker gets this build's version
# (a hash of the page's files), so a new build replaces what browsers kept.
file(SHA256 "${DIR}/gravelock.wasm" wasm)
file(SHA256 "${DIR}/gravelock.js" js)
file(SHA256 "${DIR}/gravelock.data" data)
file(SHA256 "${DIR}/index.html" page)
string(SHA256 version "${wasm}${js}${data}${page}")
string(SUBSTRING "${version}" 0 16 version)
file(READ "${SRC}/sw.js" worker)
string(REPLACE "@GRAVELOCK_BUILD@" "${version}" worker "${worker}")
file(WRITE "${DIR}/sw.js" "${worker}")
