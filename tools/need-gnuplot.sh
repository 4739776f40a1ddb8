# Sourced by the plotting scripts: makes sure gnuplot is there (Debian's gnuplot-nox), installing it
# when run as root, else saying how. $name is the calling script's name for its messages.
if ! command -v gnuplot >/dev/null; then
    if [[ $(id -u) -eq 0 ]]; then
        echo "$name: installing gnuplot-nox" >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y gnuplot-nox >/dev/null
    else
        echo "$name: needs gnuplot: sudo apt-get install gnuplot-nox" >&2
        exit 1
    fi
fi
