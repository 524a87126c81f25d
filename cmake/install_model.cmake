# Install the model as a CMake package: Conductivity.h, the static library, and the files that
# let another project write find_package(Conductivity CONFIG REQUIRED) and link
# Conductivity::model, the same target name add_subdirectory gives.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(conductivity_config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/Conductivity")

target_include_directories(conductivity_model PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS conductivity_model EXPORT ConductivityTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
# The public header includes standard headers only; the model's other headers stay private.
install(FILES "${PROJECT_SOURCE_DIR}/src/model/include/Conductivity.h" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(EXPORT ConductivityTargets NAMESPACE Conductivity:: DESTINATION "${conductivity_config_dir}")

configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/ConductivityConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/ConductivityConfig.cmake" INSTALL_DESTINATION "${conductivity_config_dir}")
# 0.x releases: a new minor version may change the interface.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/ConductivityConfigVersion.cmake"
  VERSION "${PROJECT_VERSION}" COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/ConductivityConfig.cmake" "${PROJECT_BINARY_DIR}/ConductivityConfigVersion.cmake"
        DESTINATION "${conductivity_config_dir}")
