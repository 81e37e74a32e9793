#!/usr/bin/env bash
# Installs the peers cordane-speed measures beside the plug-ins, from Debian:
# amsynth (an instrument, /usr/lib/vst/amsynth_vst.so) and dpf-plugins-vst
# (effects; Gigaverb is /usr/lib/vst/MaGigaverb-vst.so). They are used only
# as speed references. A peer that cannot be installed is reported here and
# skipped by cordane-speed; this script then still exits 0.
set -uo pipefail

peers=(amsynth dpf-plugins-vst)

missing=()
for p in "${peers[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing the speed peers: ${missing[*]}"
if ! { $sudo apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
  echo "setup-peers: could not install ${missing[*]}; cordane-speed skips what is missing" >&2
fi
exit 0
