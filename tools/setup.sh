#!/bin/sh
# Installs the Debian packages the build, the data tools and the tests need.
# Idempotent: only missing packages are installed.
set -e
PACKAGES="cmake g++ make pkg-config
liballegro4-dev libxmp-dev libfreetype-dev fonts-dejavu-core
libgtest-dev libbenchmark-dev
xvfb xauth libx11-dev libxtst-dev xdotool imagemagick openmpt123
clang libclang-rt-dev"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
        || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
