#!/bin/sh
# The compiler launcher of the test programs' own objects (TOLVAR_TEST_CLANG
# in cmake/Tolvar.cmake): runs the command given, the launchers before the
# compiler included (ccache, tools/timedcompile.sh), with Clang in place of
# the tree's GCC. The product stays GCC's; both compilers use libstdc++ and
# the same ABI, so the test programs link the two alike.
#
#   testcompiler.sh <clang++> <g++> <command...>
#
# Left out of the command: the options only GCC knows. Where the command
# makes the precompiled header, the header is handed to Clang's front end
# itself: the driver would take -include as an order to read the old .gch
# (GCC's, or Clang's of the last build) while writing the new one. Clang's
# precompiled header names the files it was made of by their absolute
# paths and their times, and is refused where one is missing or differs;
# the header it is made of lies in the build folder. So that the header is
# made alike in every folder and ccache serves the test objects made against
# it in another folder (or clone) to a fresh one, the header is named
# relative to the build folder, where ccache's base folder does not reach
# into Clang's own options, and the files are kept in it with their times
# left out.
clang=$1
gcc=$2
shift 2
header=
relative=
for a do
  [ "$a" = c++-header ] && header=1
done
# A header ccache serves from another folder comes with that folder's list
# of the files it was made of, which ninja then finds missing in every build
# and makes the header and every test object again: the header is made here.
[ -n "$header" ] && export CCACHE_DISABLE=1
for a do
  shift
  case $a in
    "$gcc") a=$clang ;;
    --param=ggc-*|-Wno-subobject-linkage) continue ;;
    -include)
      if [ -n "$header" ]; then
        set -- "$@" -Xclang -fno-pch-timestamp -Xclang -fmodules-embed-all-files -Xclang -include -Xclang
        relative=1
        continue
      fi
      ;;
  esac
  if [ -n "$relative" ]; then
    a=${a#"$PWD"/}
    relative=
  fi
  set -- "$@" "$a"
done
exec "$@"
