# Finds Debian's OpenJDK 17 (JNI headers, libjvm, javac) even when other JDKs are installed:
# FindJNI follows JAVA_HOME, so it is pinned here unless the caller chose another.
set(BUNNYCARE_JDK "/usr/lib/jvm/java-17-openjdk-amd64" CACHE PATH "JDK used for the JNI host and its tests")
if(EXISTS "${BUNNYCARE_JDK}")
  set(ENV{JAVA_HOME} "${BUNNYCARE_JDK}")
  set(JAVA_HOME "${BUNNYCARE_JDK}")
endif()
find_package(JNI QUIET)
find_program(BUNNYCARE_JAVAC javac HINTS "${BUNNYCARE_JDK}/bin" NO_DEFAULT_PATH)
