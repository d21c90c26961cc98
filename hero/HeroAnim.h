#pragma once
// The hero's animation and action state machine: owns the top-level state, drives the clip
// player from it, runs the weapon, combat, roll, sneak and balance actions and bends the
// skeleton after the clips.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hero/HeroChannels.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"

namespace sg {

class SceneObject;
class Transform;
class ClipPlayer;
class ClipState;
class RigidBody;
class AudioClip;
class Collider;
class guiskript;
class HeroMotor;
class HeroClimb;
class HeroPhysic;
class HeroSwim;

class HeroAnim : public Behaviour {
 public:
  enum class MainState : int32_t {
    Normal = 0,
    Jumping = 1,
    Falling = 2,
    Landing = 3,
    Climbing = 4,
    Swimming = 5,
    Balance = 6,
    Physic = 7,
    Sneak = 8,
    Evade = 9,
    Combat = 10,
  };
  enum class WeaponState : int32_t { Unarmed = 0, Sword = 1, Bow = 2, Rifle = 3, Pistol = 4, None = 5 };
  enum class ActionState : int32_t {
    Attack_L1 = 0,
    Attack_L2 = 1,
    Attack_L3 = 2,
    Attack_R1 = 3,
    Attack_R2 = 4,
    Attack_R3 = 5,
    Unarmed_L1 = 6,
    Unarmed_L2 = 7,
    Unarmed_R1 = 8,
    Unarmed_R2 = 9,
    DrawSword = 10,
    ThrowShuriken = 11,
    Dance1 = 12,
    Dance2 = 13,
    Dance3 = 14,
    PullLever = 15,
    PushButton = 16,
    ShootBow = 17,
    DrawBow = 18,
    ShootRifle = 19,
    DrawRifle = 20,
    ReloadRifle = 21,
    ShootPistol = 22,
    DrawPistol = 23,
    ReloadPistol = 24,
    None = 25,
  };
  enum class EvadeState : int32_t { Forward = 0, Backward = 1, Left = 2, Right = 3, None = 4 };
  enum class ClimbState : int32_t {
    WallClimb = 0,
    WallJump = 1,
    Overhang = 2,
    Prepare = 3,
    PreShort = 4,
    PreOh = 5,
    Ledge = 6,
    Catch = 7,
    Climb = 8,
    Short = 9,
    Edge = 10,
    Corner = 11,
    HangL = 12,
    HangR = 13,
    Top = 14,
    None = 15,
  };

  bool useMotions = true;
  Ref<guiskript> guisSkriptt;
  float walkSpeed = 0.5f;
  float runSpeed = 2.7f;
  float sprintSpeed = 6.0f;
  float rotateSpeed = 3.0f;
  float shuffleSpeed = 7.0f;
  float stopMotionModifier = 1.56f;
  MainState mainState = MainState::Falling;
  WeaponState weaponState = WeaponState::None;
  ActionState actionState = ActionState::None;
  EvadeState evadeState = EvadeState::None;
  ClimbState climbState = ClimbState::None;
  Ref<SceneObject> sword_Hand;
  Ref<SceneObject> sword_Holster;
  Ref<SceneObject> bow_Hand;
  Ref<SceneObject> bow_Holster;
  Ref<SceneObject> bow_Quiver;
  Ref<SceneObject> rifle_Hand;
  Ref<SceneObject> rifle_Holster;
  Ref<SceneObject> pistol_Hand;
  Ref<SceneObject> pistol_Holster;
  bool useProceduralMotions = true;
  Ref<Transform> rootBone;
  Ref<Transform> spine;
  Ref<Transform> spine2;
  Ref<Transform> head;
  MotionSendSpeedDelegate doSpeedDel;
  EvadeSwitchDelegate doSwitchDel;
  MeleeDelegate doMeleeDel;
  Ref<SceneObject> lastWeapon;
  Transform* hero = nullptr;  // own transform
  ClipPlayer* a = nullptr;    // own clip player
  float currRot = 0.0f;
  float leanRot = 0.0f;
  Vector3 lastRootForward{0, 0, 1};
  Ref<HeroMotor> hMotor;
  Ref<HeroClimb> hClimb;
  Ref<HeroPhysic> hPhys;
  Ref<HeroSwim> hSwim;
  bool canLand = true;
  bool inSprintJump = false;
  bool stopMotion = false;
  bool stopMotionSword = false;
  bool impactRoll = false;
  std::string impactM;  // clip names: the landing clip and the action clip last started
  std::string aC;
  bool climbMotion = false;
  bool prepareMotion = false;
  bool preShortMotion = false;
  bool shortMotion = false;
  bool overhangMotion = false;
  std::string standUpM = " ";
  bool isShort = false;
  bool isWeaponDraw = false;
  int32_t lastMainState = 0;  // a MainState value
  // Slots of objekty: what the level rules and the sword control switch on and off.
  static constexpr size_t deathPanel = 0;
  static constexpr size_t levelPanel = 1;
  static constexpr size_t firstStarIcon = 2;  // 2, 3, 4: the stars on the level-complete panel
  static constexpr size_t meleeHit = 5;       // shown while a sword attack is under way
  static constexpr size_t drawnSword = 6;
  static constexpr size_t hudSlots[] = {7, 8};  // HUD objects hidden when the hits kill the hero
  static constexpr size_t jumpHint = 9;
  std::vector<Ref<SceneObject>> objekty;  // "objects": the level's panels and pieces, by slot
  int32_t counter = 0;
  int32_t zivoty = 100;                          // life points ("lives")
  bool zbran = false;                            // "weapon": the Sword button has drawn the sword
  std::vector<std::shared_ptr<AudioClip>> zvuk;  // "sound": 0 the star pickup, 1 the jump-down hint
  bool aktivace = true;                          // "activation": the Sword button is ready again

  // The hero rigid body's velocity without its vertical part.
  Vector3 XZVelo() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  void MotionSettings();
  // The bends after the clips; off while the ragdoll has the bones.
  void AllowProceduralMotions(bool allowed) { useProceduralMotions = allowed; }
  // The weapon the cycle key chose; DoSwitchWeapons then draws it.
  void SelectWeapon(WeaponState weapon) { weaponState = weapon; }

  void DoJump();
  void DoLand();
  void Fall();
  void DoPhysx(const std::string& s);
  void AtKStateSpeedSender();

  void DoCombat();
  void DoSwitchWeapons();
  Routine OnOffSwitch(Ref<SceneObject> go_On, Ref<SceneObject> go_Off);
  Routine DrawHolster(Ref<SceneObject> go_On, Ref<SceneObject> go_Off, float seconds);
  void UnarmedLogic();
  void UnarmedActions();
  void SwordMovement();
  void SwordLogic();
  void SwordAttacks();
  void vytahnoutMec();    // "draw the sword": the Sword button
  void aktivaceToTrue();  // the Sword button is ready again
  void atttack();         // "attack": the Attack button (the binding's spelling)
  void AtT();

  void BowMovement();
  void RifleMovement();
  void PistolMovement();

  void DoEvade(const std::string& s);
  void EvadeMotions();
  void EvadeReset();
  void DoSneak(bool b);
  void Sneak();
  void DoBalance(bool b);
  void BalanceMovement();

  void DoClimb(const std::string& s);
  void ClimbMovement();
  Routine ClimbRandom(std::string a1, std::string a2, std::string a3);
  Routine OverhangRandom(std::string a1, std::string a2, std::string a3);
  Routine PrepareRandom(std::string a1, std::string a2, std::string a3);
  Routine PreShortRandom(std::string a1, std::string a2, std::string a3);
  Routine ShortRandom(std::string a1, std::string a2, std::string a3);
  void DoSwim();
  void SwimMovement();

  // Level rules: stars, the jump-down hint, death and end volumes, enemy hits.
  void OnTriggerEnter(Collider& other) override;
  void utok();            // "attack": one enemy blow landing on the hero
  void vypniSkokLabel();  // "switch off the jump label": hides the jump-down hint
  void pausee();          // "pause": stops game time

  // Every clip name the hero plays or configures; the clip player must hold them all.
  static const std::vector<std::string>& ClipNames();

 private:
  // One family of locomotion clips: standing, turning on the spot, stopping, walking, running.
  struct Gait {
    const char* stop = nullptr;  // none: no stop clip
    bool HeroAnim::*stopFlag = nullptr;
    const char* turnL;
    const char* turnR;
    const char* idle;
    float idleFade;
    bool idleUnlessPlaying;
    const char* walk;
    float walkFade;
    const char* jog;  // none: walking only
    float jogFade;
    float clipSpeed;   // playback speed of walk and jog, negated when moving backward
    bool backByInput;  // backward from 91 degrees when pulling back, else from 140; false: 91 always
    bool sprint;       // jog at 1.5 from sprintSpeed
  };
  // An action clip played for an action state.
  struct ActionClip {
    ActionState state;
    const char* clip;
    float fade;
    bool unlessPlaying;
  };
  // The three steps of a sword combo and what each tells the weapon trail (none: nothing).
  struct Combo {
    ActionState steps[3];
    const char* messages[3];
  };
  struct Firearm {
    Gait gait;
    const char* shoot;
    const char* draw;
    const char* reload;
    ActionState shootState;
    ActionState drawState;
    ActionState reloadState;
  };

  // Appends the handlers to the swimming and ragdoll channels.
  void ListenToWaterAndRagdoll();
  void Movement();
  void JumpOff();
  void FreeFall();
  void Dash();
  void StandUp();
  void Locomote(const Gait& gait);
  // Plays one of three clips at random through to its end, `flag` set meanwhile.
  Routine RandomClip(bool HeroAnim::*flag, std::string a1, std::string a2, std::string a3);
  void FirearmMovement(const Firearm& weapon);
  // Fades in the clip of the current action state from the table and keeps it in aC.
  void PlayAction(const ActionClip* table, size_t count);
  // Ends the action once aC is within 0.1 s of its end; true when it did.
  bool EndActionAtClipEnd();
  const char* AdvanceSwordCombo(const Combo& combo);
  MainState RestingState() const;
  bool Grounded() const;
  bool WeaponAbsent(const Ref<SceneObject>& holster) const;
  SceneObject* Level(size_t slot) const;  // the object in that slot of objekty, or none

  // Clip player access by name; a name the player lacks plays nothing and reads as stopped
  // with time and length 0 (reported once, when the hero is created).
  ClipState* Clip(const std::string& name) const;
  void Fade(const std::string& clip, float seconds);
  bool Playing(const std::string& clip) const;
  float ClipTime(const std::string& clip) const;
  float ClipLength(const std::string& clip) const;
  void SetClipSpeed(const std::string& clip, float speed);
  void ReportMissingClips();

  RigidBody* body = nullptr;
};

}  // namespace sg
