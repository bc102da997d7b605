#!/bin/sh
# Builds the catalogue plotter with the system's Qt and draws the charts of a generated catalogue.
# usage: tools/plot/plot.sh <csv folder> <png folder> [build folder]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${3:-/tmp/cvn-plot}
mkdir -p "$build" "$2"
g++ -std=c++20 -O1 -fPIC -o "$build/plot-catalogue" "$here/PlotCatalogue.cpp" $(pkg-config --cflags --libs Qt6Gui)
"$build/plot-catalogue" "$1" "$2"
