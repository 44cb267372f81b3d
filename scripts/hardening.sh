# Sourced by build.sh and package.sh: Debian's hardening flags, all of them
# (fortified functions, stack protector, read-only relocations, binding at
# load time), for every build the program ships from. CMake takes them from
# CXXFLAGS and LDFLAGS when a build folder is first configured. The same
# flags in both builds let the package's build reuse the normal build's
# objects; the file prefix map, which names the clone, is left out for that.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS | sed 's/-ffile-prefix-map=[^ ]*//g')"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
