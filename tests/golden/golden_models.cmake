# The models whose frame hashes are stored in tests/golden/hashes/: the
# built-in object, the sample model and the writer-made fixtures (all in the
# build) in build-models.txt, and the 3DS files of the shared model folder,
# where present, in shared-models.txt.
set(VEDRIK_GOLDEN_BUILD_MODELS sample.3ds cube.3ds split-square.3ds small-knot.3ds)
set(VEDRIK_GOLDEN_SHARED_MODELS fels.3ds test1.3ds RotatingCube.3DS cubes_with_alpha.3DS
  cube_with_diffuse_texture.3DS cube_with_specular_texture.3DS CameraRollAnim.3ds
  CameraRollAnimWithChildObject.3ds TargetCameraAnim.3ds)
