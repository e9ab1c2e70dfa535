// Registers the game's component types with the engine's registry, and resets the class-wide flags.
#include "game/GameTypes.h"

#include "engine/core/Describe.h"
#include "engine/core/StaticState.h"
#include "game/ads/ADSmanager.h"
#include "game/audio/PlayMusic.h"
#include "game/audio/SceneryEvents.h"
#include "game/audio/SoundCatalogue.h"
#include "game/audio/SoundScript.h"
#include "game/audio/WaveSound.h"
#include "game/boss/BossCrystalCharge.h"
#include "game/boss/CatHeroScript.h"
#include "game/boss/CatMov.h"
#include "game/boss/OpenBossRoom.h"
#include "game/boss/PawEvents.h"
#include "game/boss/PawScript.h"
#include "game/boss/SoundInAnimator.h"
#include "game/boss/VideoCatSounds.h"
#include "game/enemies/Bats.h"
#include "game/enemies/CrossHairSounds.h"
#include "game/enemies/EyeRotate.h"
#include "game/enemies/GhostMoving.h"
#include "game/enemies/OrCat.h"
#include "game/enemies/Projectiles.h"
#include "game/enemies/RavensTrigger.h"
#include "game/enemies/Slime.h"
#include "game/enemies/SniperZones.h"
#include "game/enemies/SpikePatrol.h"
#include "game/enemies/WSShooting.h"
#include "game/menu/ButtonUnlock.h"
#include "game/menu/CameraResolutin.h"
#include "game/menu/DontDestroy.h"
#include "game/menu/FindForceCamera.h"
#include "game/menu/HatChoose.h"
#include "game/menu/HatInfo.h"
#include "game/menu/HidePointer.h"
#include "game/menu/MenuFocus.h"
#include "game/menu/MenuManager.h"
#include "game/menu/PauseKey.h"
#include "game/menu/ResolutionManager.h"
#include "game/menu/ShowAchievement.h"
#include "game/menu/TVShader.h"
#include "game/menu/TextLang.h"
#include "game/menu/TextLanguageChanger.h"
#include "game/menu/TutorialControl.h"
#include "game/menu/TutorialKeys.h"
#include "game/player/AnimationScript.h"
#include "game/player/BetterJumping.h"
#include "game/player/Collision.h"
#include "game/player/DebugPlayer.h"
#include "game/player/DestroyAfter.h"
#include "game/player/DeveloperOnly.h"
#include "game/player/FlyingAnimationScript.h"
#include "game/player/FlyingMovement.h"
#include "game/player/HealthBar.h"
#include "game/player/Movement.h"
#include "game/player/TouchControls.h"
#include "game/player/WalkingSound.h"
#include "game/props/DelayedBreak.h"
#include "game/props/FireGlow.h"
#include "game/props/InstantBreak.h"
#include "game/props/MovingPlatform.h"
#include "game/props/SlidingScenery.h"
#include "game/props/Spinners.h"
#include "game/props/SwingAndShake.h"
#include "game/props/WaterForces.h"
#include "game/props/WateringCan.h"
#include "game/run/RunTypes.h"
#include "game/settings/ControlsPanel.h"
#include "game/settings/PlayerSettings.h"
#include "game/story/DialogueManager.h"
#include "game/story/DialogueTrigger.h"
#include "game/story/IceBlock.h"
#include "game/story/ImpettaShow.h"
#include "game/story/LeverAndCage.h"
#include "game/story/MageFlower.h"
#include "game/story/PortraitCharacter.h"
#include "game/story/ShowButton.h"
#include "game/story/Stranger.h"
#include "game/story/TalkScript.h"
#include "game/world/AutoPause.h"
#include "game/world/BoundaryManager.h"
#include "game/world/CameraFollow.h"
#include "game/world/CameraShake.h"
#include "game/world/CheckPlayerPos.h"
#include "game/world/CrystalCounter.h"
#include "game/world/CrystalScript.h"
#include "game/world/DeadStats.h"
#include "game/world/FinalStats.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelNameScript.h"
#include "game/world/PauseWhileOpen.h"
#include "game/world/PowerUpCrystal.h"
#include "game/world/SaveDisable.h"
#include "game/world/SavePoint.h"
#include "game/world/TestCamera.h"
#include "game/world/TimeManager.h"
#include "game/world/TimerCountdown.h"

namespace game {

void registerGameTypes(eng::TypeRegistry& types)
{
    types.add<AudioManager>();
    types.add<MainMenuSounds>();
    types.add<Collision>();
    types.add<Movement>();
    types.add<BetterJumping>();
    types.add<AnimationScript>();
    types.add<HealthBar>();
    types.add<TouchControls>();
    types.add<WalkingSound>();
    types.add<LevelManager>();
    types.add<BoundaryManager>();
    types.add<CheckPlayerPos>();
    types.add<CameraFollow>();
    types.add<TestCamera>();
    types.add<SoundScript>();
    types.add<PlayMusic>();
    types.add<ADSmanager>();
    types.add<TimeManager>();
    types.add<TimerCountdown>();
    types.add<SavePoint>();
    types.add<SaveDisable>();
    types.add<AutoPause>();
    types.add<PauseWhileOpen>();
    types.add<DeadStats>();
    types.add<FinalStats>();
    types.add<ShowAchievement>();
    types.add<HatChoose>();
    types.add<ButtonUnlock>();
    types.add<HatInfo>();
    types.add<TextLang>();
    types.add<TextLanguageChanger>();
    types.add<MenuManager>();
    types.add<MenuFocus>();
    types.add<PauseKey>();
    types.add<PlayerSettings>();
    types.add<ControlsPanel>();
    types.add<DialogueManager>();
    types.add<DialogueTrigger>();
    types.add<TalkScript>();
    types.add<CatTutor>();
    types.add<RezzettaScript>();
    types.add<RealRezettaDialogue>();
    types.add<ShowButton>();
    types.add<IceBlock>();
    types.add<LevelArmScript>();
    types.add<CageScript>();
    types.add<AstralFreeCage>();
    types.add<StrangerStuck>();
    types.add<WorkingStranger>();
    types.add<GoldenFlower>();
    types.add<MageHouse>();
    types.add<ImpettaShow>();
    types.add<Shooting>();
    types.add<ShootingV2>();
    types.add<ShootScript>();
    types.add<OrCat>();
    types.add<OrcSound>();
    types.add<SlimeAttack>();
    types.add<DeadCollider>();
    types.add<SpikePatrol>();
    types.add<BatMoving>();
    types.add<BatSide>();
    types.add<BatHeadRotate>();
    types.add<BatTrigger>();
    types.add<EyeRotate>();
    types.add<AttackCollider>();
    types.add<StopAttackCollider>();
    types.add<AttackTrigger>();
    types.add<WSShooting>();
    types.add<PanicCollider>();
    types.add<CrossHairSounds>();
    types.add<GhostMoving>();
    types.add<RavensTrigger>();
    types.add<CrystalScript>();
    types.add<CrystalCounter>();
    types.add<PowerUpCrystal>();
    types.add<CameraShake>();
    types.add<OpenBossRoom>();
    types.add<CatMov>();
    types.add<CatHeroScript>();
    types.add<BossCrystalCharge>();
    types.add<PawScript>();
    types.add<PawEvents>();
    types.add<SoundInAnimator>();
    types.add<VideoCatSounds>();
    types.add<MovingPlatform>();
    types.add<BasicMovPlatform>();
    types.add<PlatformParent>();
    types.add<BorderWallScript>();
    types.add<Clouds>();
    types.add<WaterFallSuppress>();
    types.add<WaterPlayerCollide>();
    types.add<WateringCan>();
    types.add<BreakWoodPlatform>();
    types.add<TubeBreakTrigger>();
    types.add<BrokenTreeTrigger>();
    types.add<BreakRobotHand>();
    types.add<BrokenLevelArm>();
    types.add<ChandelierTrigger>();
    types.add<PlayerTriggerAnim>();
    types.add<GrassAnimate>();
    types.add<FindForceCamera>();
    types.add<CameraResolutin>();
    types.add<TVShader>();
    types.add<DontDestroy>();
    types.add<TutorialControl>();
    types.add<TutorialKeys>();
    types.add<HidePointer>();
    types.add<ResolutionManager>();
    types.add<LevelNameScript>();
    types.add<FlyingMovement>();
    types.add<FlyingAnimationScript>();
    types.add<DebugPlayer>();
    types.add<DeveloperOnly>();
    types.add<DestroyAfter>();
    types.add<RotateObject>();
    types.add<RotateScript>();
    types.add<RotateObjectTo>();
    types.add<FireGlowScipt>();
    types.add<PointLightScript>();
    types.add<Explodion>();
    types.add<FlexSound>();
    types.add<ChainsMoveSound>();
    types.add<EventForTree>();
    types.add<WaveSound>();
    registerRunTypes(types);
}

void resetClassFlags()
{
    eng::StaticState::resetAll();
}

} // namespace game
