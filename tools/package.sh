#!/usr/bin/env bash
# Builds the Debian package of the app (a release build without tests or benchmarks, installed
# under /usr by CPack) and starts it from a scratch root. The package lands in build/package/.
#   tools/package.sh [-jN]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:--j4}

tools/install-deps.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DPELKO_BUILD_TESTS=OFF -DPELKO_BUILD_BENCH=OFF
cmake --build build/package "$jobs"
(cd build/package && cpack -G DEB)
deb=$(ls -t build/package/*.deb | head -n 1)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends
# The package, unpacked into a scratch root, must start to its first frames.
tests/e2e/installed_app.sh "$deb"
