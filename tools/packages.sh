# Installs the Debian packages named that are not installed yet (as root, or
# through sudo); sourced by ./run.sh and ./test.sh, which name theirs.
# Usage: install_missing SCRIPT-NAME PACKAGE...
install_missing() {
    local script=$1 package
    shift
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    if ! command -v apt-get >/dev/null; then
        echo "$script: no apt-get here; install these first: ${missing[*]}" >&2
        exit 1
    fi
    local as_root=()
    if ((EUID != 0)); then
        if ! command -v sudo >/dev/null; then
            echo "$script: not root and no sudo; as root run: apt-get install ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "$script: installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update >&2
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}" </dev/null >&2
}

# What building Tandrel itself needs.
build_packages=(cmake ninja-build g++ pkg-config libssl-dev libisal-dev)
